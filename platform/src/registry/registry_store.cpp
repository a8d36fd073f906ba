/*
 * Keeps a tree of keys and their values as rows of two SQLite tables, `keys` and `vals`, where a
 * key points to its parent by id and a parent of 0 marks a root. Store methods run their SQL
 * through Stmt, which borrows a prepared statement from the cache behind Store::Prepare and hands
 * it back reset; Prepare opens an empty in-memory database when no connection is usable. Failed
 * SQLite calls surface as DbError, and a Txn on the stack then rolls back its own level. Methods
 * that issue several statements don't open a transaction themselves, except Open and Reset, so
 * their callers wrap them in a Txn.
 */
#include "registry_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>

#include "registry_names.h"

// Names are kept as raw UTF-16 in BLOBs, so the byte order of the host is the file's.
static_assert(std::endian::native == std::endian::little, "the registry stores UTF-16LE names");

namespace kv::reg {
namespace {

// Long enough that another process's transaction always ends first; a registry call
// never gives up while another writer is busy.
constexpr int kBusyTimeoutMs = 60000;

// Roots are looked up by these names in existing files, so changing one would make Open lay out a
// second root beside the old one.
constexpr char16_t kLocalMachineName[] = u"HKEY_LOCAL_MACHINE";
constexpr char16_t kUsersName[] = u"HKEY_USERS";

std::atomic<unsigned> g_fork_generation{0};

void CountFork() { g_fork_generation.fetch_add(1, std::memory_order_relaxed); }

// Counts the forks this process is a child of, so that a child never uses its parent's
// file connection.
unsigned ForkGeneration() {
  // The handler is registered once, on the first call. Forks before that go uncounted, which does
  // no harm because Open asks for the generation before it has a connection to protect. A
  // connection opened at generation 0 is seen as inherited in a child, where the count is 1.
  static const bool counting = pthread_atfork(nullptr, nullptr, CountFork) == 0;
  (void)counting;
  return g_fork_generation.load(std::memory_order_relaxed);
}

// Host uid 1000 gives a last part of 2000. The string is built once, in the Store constructor, so
// a later change of uid does not alter it.
std::u16string MakeUserSid() {
  // A fixed machine part and a relative id per host user, like a local account's.
  std::string sid = "S-1-5-21-3141592653-589793238-462643383-" + std::to_string(1000 + getuid());
  // Copying char by char widens correctly because the text is pure ASCII.
  return std::u16string(sid.begin(), sid.end());
}

}  // namespace

uint64_t NowFileTime() {
  using namespace std::chrono;
  // 100 ns ticks since 1601-01-01.
  auto ticks = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
  // The constant is the tick count from 1601 to 1970, so one second past the Unix epoch gives
  // 116444736010000000.
  return static_cast<uint64_t>(ticks) + 116444736000000000ull;
}

// A cached prepared statement, reset when the scope ends.
class Stmt {
 public:
  Stmt(Store& store, const char* sql) : store_(store), s_(store.Prepare(sql)) {}
  // Without the reset a SELECT left after its first row would keep its read open, and the next
  // user of the cached statement would start in the middle. Two live Stmts on the same cached
  // statement would disturb each other, hence the narrow scopes around reads in the callers.
  ~Stmt() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Int(int i, int64_t v) {
    Check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  Stmt& Bytes(int i, const void* p, size_t n) {
    // A null pointer would bind NULL, not an empty BLOB.
    static const char kEmpty = 0;
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as FoldName(name)
    // may die before Step. The empty BLOB matters for values with an empty name: the columns are
    // NOT NULL, and `fold = NULL` would match no row.
    Check(sqlite3_bind_blob64(s_, i, n ? p : &kEmpty, n, SQLITE_TRANSIENT));
    return *this;
  }
  Stmt& Name(int i, std::u16string_view s) { return Bytes(i, s.data(), s.size() * sizeof(char16_t)); }

  // True while rows come.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.Fail("step");
  }
  void Run() {
    while (Step()) {
    }
  }

  int64_t ColInt(int i) { return sqlite3_column_int64(s_, i); }
  bool ColIsNull(int i) { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  std::string ColText(int i) {
    const unsigned char* text = sqlite3_column_text(s_, i);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  // For an empty BLOB SQLite returns a null pointer, which becomes an empty string here. Bytes
  // after a zero byte are kept, unlike in ColText.
  std::string ColBytes(int i) {
    const void* p = sqlite3_column_blob(s_, i);
    int n = sqlite3_column_bytes(s_, i);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }
  // Copied with memcpy because the BLOB's address need not be aligned for char16_t, and it is
  // valid only until the statement moves on.
  std::u16string ColName(int i) {
    const void* p = sqlite3_column_blob(s_, i);
    size_t n = static_cast<size_t>(sqlite3_column_bytes(s_, i)) / sizeof(char16_t);
    std::u16string out(n, u'\0');
    if (n) std::memcpy(out.data(), p, n * sizeof(char16_t));
    return out;
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) store_.Fail("bind");
  }
  Store& store_;
  sqlite3_stmt* s_;
};

Store& Store::Instance() {
  // Never destroyed: handles may be closed by static destructors of other modules.
  static Store* store = new Store();
  return *store;
}

Store::Store() : user_sid_(MakeUserSid()) {}

Store::~Store() { CloseConnection(); }

void Store::Fail(const char* what) {
  std::string msg = std::string("registry database ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "not open");
  // The mask reduces an extended code to its primary one: 779 (a corrupt index) becomes 11,
  // SQLITE_CORRUPT. The first damage message is the one kept.
  const int code = db_ ? sqlite3_errcode(db_) & 0xFF : SQLITE_OK;
  if ((code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && damage_.empty()) damage_ = sqlite3_errmsg(db_);
  throw DbError(msg);
}

sqlite3_stmt* Store::Prepare(const char* sql) {
  EnsureOpen();
  // The cache is keyed by the address of the SQL, not by its text, so callers must pass string
  // literals; a reused buffer would find the statement of its former contents. Only the first
  // statement of a text is compiled, which is why multi-statement SQL goes through Exec.
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("prepare");
  statements_.emplace(sql, s);
  return s;
}

void Store::Run(const char* sql) { Stmt(*this, sql).Run(); }

// Runs several statements separated by semicolons, outside the cache. It does not call EnsureOpen,
// so the connection must already be open.
void Store::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = std::string("registry database: ") + (err ? err : "error") + " in " + sql;
    sqlite3_free(err);
    throw DbError(msg);
  }
}

void Store::Abandon() {
  // In a child of fork() the parent's connection is left untouched: closing it could
  // disturb the parent's locks and journal.
  statements_.clear();
  db_ = nullptr;
  // A transaction open at the fork belongs to the parent. With no levels left, the Commit or
  // Rollback of a Txn copied into the child does nothing.
  levels_.clear();
}

bool Store::InheritedFile() const { return db_ && !memory_ && owner_generation_ != ForkGeneration(); }

void Store::CloseConnection() {
  if (!db_) return;
  if (InheritedFile()) {
    Abandon();
    return;
  }
  // Statements go first, because sqlite3_close_v2 would otherwise keep the connection alive until
  // the last of them is finalized. Closing also rolls back a transaction still open.
  for (auto& [sql, s] : statements_) sqlite3_finalize(s);
  statements_.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  levels_.clear();
}

void Store::EnsureOpen() {
  // A child of fork() goes on with its copy of an in-memory database; a file database
  // of the parent is never used from the child.
  if (db_ && !InheritedFile()) return;
  if (db_) Abandon();
  Open(std::string(), true, nullptr);
}

// On false the store is left on an empty in-memory database, so it can still be used but nothing
// reaches the file. The previous connection is closed in either case.
bool Store::OpenFile(const std::string& path, std::string* error) {
  if (Open(path, false, error)) return true;
  Open(std::string(), true, nullptr);
  return false;
}

void Store::OpenMemory() { Open(std::string(), true, nullptr); }

bool Store::Open(const std::string& path, bool memory, std::string* error) {
  CloseConnection();
  // Set before any statement runs: Prepare calls EnsureOpen, which in a forked child would
  // otherwise take the new file connection for an inherited one and abandon it.
  owner_generation_ = ForkGeneration();
  memory_ = memory;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  const char* name = memory ? ":memory:" : path.c_str();
  if (sqlite3_open_v2(name, &db_, flags, nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open registry database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    // A failed open usually still yields a handle, which holds the error text and has to be
    // closed; closing null does nothing.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  damage_.clear();
  try {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!memory) {
      // WAL lets readers go on while one process writes; FULL makes every commit reach
      // the disk before the call returns. A file that cannot be written is only read.
      if (!sqlite3_db_readonly(db_, "main")) UseWriteAheadLog();
      Exec("PRAGMA synchronous=FULL");
      CheckIntact(path);
    }
    // A laid-out database is only read here, so that opening neither waits for another
    // process's writer nor needs a file that can be written.
    bool laid_out;
    {
      // The reading transaction ends before the writing one below begins, since it must not be
      // upgraded.
      Txn txn(*this, false);
      laid_out = FindHives();
      txn.Commit();
    }
    if (!laid_out) {
      // Two processes may both find a new file empty. The second waits here for the write lock,
      // then finds the first one's tables and keys, and the "if missing" steps add nothing twice.
      Txn txn(*this, true);
      CreateSchema();
      EnsureHives();
      txn.Commit();
    }
  } catch (const DbError& e) {
    // Damage seen by Fail or by CheckIntact has filled damage_ by now and gives the message with
    // the path; other failures pass on their own text.
    if (error) *error = damage_.empty() ? e.what() : "the registry database " + path + " is damaged: " + damage_;
    CloseConnection();
    return false;
  }
  return true;
}

void Store::UseWriteAheadLog() {
  // Switching the journal mode does not wait in the busy handler: while another process
  // is laying out a new file it fails at once, so it is tried again here.
  for (int waited_ms = 0;; waited_ms += 5) {
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    // Counts only the sleeps, so it gives up after 12000 of them (60000 / 5); time spent inside
    // SQLite comes on top.
    if ((rc & 0xFF) != SQLITE_BUSY || waited_ms >= kBusyTimeoutMs) Fail("journal mode");
    sqlite3_sleep(5);
  }
}

// The unique indexes on the folded name allow one spelling of a name per parent or key, and serve
// the lookups by name. AUTOINCREMENT never hands out an id again, so an id held for a deleted key
// can't come to mean a newer key, and ordering by id is the order of creation.
void Store::CreateSchema() {
  Exec(
      "CREATE TABLE IF NOT EXISTS keys("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " parent INTEGER NOT NULL,"
      " name BLOB NOT NULL,"
      " fold BLOB NOT NULL,"
      " class BLOB NOT NULL,"
      " written INTEGER NOT NULL,"
      " fixed INTEGER NOT NULL);"
      "CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, fold);"
      "CREATE INDEX IF NOT EXISTS keys_in_order ON keys(parent, id);"
      "CREATE TABLE IF NOT EXISTS vals("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " key INTEGER NOT NULL,"
      " name BLOB NOT NULL,"
      " fold BLOB NOT NULL,"
      " type INTEGER NOT NULL,"
      " data BLOB NOT NULL);"
      "CREATE UNIQUE INDEX IF NOT EXISTS vals_by_name ON vals(key, fold);"
      "CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key, id);");
}

// Sets the flag only on a key it creates; an existing one keeps its own. Lookup and insert are
// separate statements, so this needs a write transaction around it.
KeyId Store::EnsureChild(KeyId parent, std::u16string_view name, bool fixed) {
  if (auto id = FindChild(parent, name)) return *id;
  KeyId id = AddChild(parent, name, u"");
  if (fixed) Stmt(*this, "UPDATE keys SET fixed = 1 WHERE id = ?").Int(1, id).Run();
  return id;
}

// Parents come before children because each step needs the id from an earlier one. The
// current-user and classes hives are ids of keys inside the other two trees, so both paths reach
// the same rows.
void Store::EnsureHives() {
  hive_lm_ = EnsureChild(0, kLocalMachineName, true);
  hive_users_ = EnsureChild(0, kUsersName, true);
  KeyId software = EnsureChild(hive_lm_, u"SOFTWARE", true);
  hive_cr_ = EnsureChild(software, u"Classes", true);
  EnsureChild(hive_lm_, u"SYSTEM", true);
  EnsureChild(hive_users_, u".DEFAULT", true);
  // Asked before the key is created. The user's Software key is not fixed and is made only along
  // with a new user, so once deleted it does not return at the next open.
  bool user_is_new = !FindChild(hive_users_, user_sid_);
  hive_cu_ = EnsureChild(hive_users_, user_sid_, true);
  if (user_is_new) EnsureChild(hive_cu_, u"Software", false);
}

bool Store::FindHives() {
  {
    // The tables are checked first, because preparing a SELECT on a missing `keys` table would
    // throw instead of returning false.
    Stmt s(*this, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals')");
    if (!s.Step() || s.ColInt(0) != 2) return false;
  }
  auto find = [this](KeyId parent, std::u16string_view name, KeyId& out) {
    auto id = FindChild(parent, name);
    if (id) out = *id;
    return id.has_value();
  };
  KeyId software = 0, system = 0, def = 0;
  // The chain stops at the first missing key, and a later lookup uses an id found by an earlier
  // one. A file laid out by another host user fails at the last step, and EnsureHives then adds
  // this user's keys.
  return find(0, kLocalMachineName, hive_lm_) && find(0, kUsersName, hive_users_) &&
         find(hive_lm_, u"SOFTWARE", software) && find(software, u"Classes", hive_cr_) &&
         find(hive_lm_, u"SYSTEM", system) && find(hive_users_, u".DEFAULT", def) &&
         find(hive_users_, user_sid_, hive_cu_);
}

void Store::CheckIntact(const std::string& path) {
  Stmt s(*this, "PRAGMA quick_check(1)");
  const std::string answer = s.Step() ? s.ColText(0) : std::string();
  if (answer != "ok") {
    // Recorded before the throw, so that Open reports damage; newlines are replaced to keep the
    // message on one line.
    damage_ = answer.empty() ? "no answer to the check" : answer;
    std::replace(damage_.begin(), damage_.end(), '\n', ' ');
    throw DbError("the registry database " + path + " is damaged: " + damage_);
  }
}

void Store::Reset() {
  EnsureOpen();
  // One transaction, so other connections see either the old contents or the fresh hives. The new
  // hive rows get new ids, which EnsureHives stores in the hive fields.
  Txn txn(*this, true);
  Exec("DELETE FROM vals; DELETE FROM keys;");
  EnsureHives();
  txn.Commit();
}

KeyId Store::HiveKey(Hive hive) {
  // Must come first: opening a database is what fills the ids returned below.
  EnsureOpen();
  switch (hive) {
    case Hive::kLocalMachine: return hive_lm_;
    case Hive::kUsers: return hive_users_;
    case Hive::kCurrentUser: return hive_cu_;
    case Hive::kClassesRoot: return hive_cr_;
  }
  return 0;
}

// A caller that may write has to pass true at the outermost level, because a write inside a
// reading transaction can fail as busy without waiting. Nested calls of write, read, write record
// kBegin, kNone, kSavepoint. The level is pushed after its SQL succeeded, so a failed Begin leaves
// nothing to undo.
void Store::Begin(bool write) {
  EnsureOpen();
  if (levels_.empty()) {
    // The busy handler waits for other writers; a deferred reader never upgrades.
    Run(write ? "BEGIN IMMEDIATE" : "BEGIN");
    levels_.push_back(Level::kBegin);
  } else if (write) {
    // Savepoints can share one name, as SQLite resolves it to the innermost.
    Run("SAVEPOINT nested");
    levels_.push_back(Level::kSavepoint);
  } else {
    levels_.push_back(Level::kNone);
  }
}

void Store::Commit(bool write) {
  if (levels_.empty()) return;
  try {
    switch (levels_.back()) {
      case Level::kBegin: Run("COMMIT"); break;
      case Level::kSavepoint: Run("RELEASE nested"); break;
      case Level::kNone: break;
    }
  } catch (const DbError&) {
    // What did not commit is rolled back, so that nothing half-done stays pending.
    Rollback(write);
    throw;
  }
  levels_.pop_back();
}

void Store::Rollback(bool /*write*/) {
  if (levels_.empty() || !db_) return;
  const Level level = levels_.back();
  // Popped before the SQL runs, so the levels stay in step with their callers even if the rollback
  // throws.
  levels_.pop_back();
  // A failed statement may already have ended the transaction.
  if (level == Level::kNone || sqlite3_get_autocommit(db_)) return;
  if (level == Level::kBegin) {
    Run("ROLLBACK");
  } else {
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
    Run("ROLLBACK TO nested");
    Run("RELEASE nested");
  }
}

bool Store::KeyExists(KeyId id) {
  Stmt s(*this, "SELECT 1 FROM keys WHERE id = ?");
  return s.Int(1, id).Step();
}

std::optional<KeyRow> Store::GetKey(KeyId id) {
  Stmt s(*this, "SELECT name, class, written, fixed FROM keys WHERE id = ?");
  if (!s.Int(1, id).Step()) return std::nullopt;
  return KeyRow{id, s.ColName(0), s.ColName(1), static_cast<uint64_t>(s.ColInt(2)), s.ColInt(3) != 0};
}

// Compares folded names, so "Software" finds SOFTWARE. The name is a single component; nothing
// here splits a path.
std::optional<KeyId> Store::FindChild(KeyId parent, std::u16string_view name) {
  Stmt s(*this, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
  if (!s.Int(1, parent).Name(2, FoldName(name)).Step()) return std::nullopt;
  return s.ColInt(0);
}

// Walks up the parents and counts the nonzero ones: a root gives 0, and SOFTWARE\Classes gives 2.
// An unknown id also gives 0. The walk ends after at most 514 rows, still above kMaxKeyDepth, so a
// capped result reads as too deep.
size_t Store::Depth(KeyId id) {
  Stmt s(*this,
         "WITH RECURSIVE up(id, n) AS (SELECT parent, 0 FROM keys WHERE id = ?1"
         " UNION ALL SELECT k.parent, up.n + 1 FROM keys k JOIN up ON k.id = up.id"
         " WHERE up.id <> 0 AND up.n <= ?2)"
         " SELECT count(*) FROM up WHERE id <> 0");
  // The bound keeps a damaged store whose parents loop from looping here too.
  if (!s.Int(1, id).Int(2, static_cast<int64_t>(kMaxKeyDepth)).Step()) return 0;
  return static_cast<size_t>(s.ColInt(0));
}

// Does not look for an existing child: a duplicate name breaks the unique index and throws
// DbError, so callers use FindChild first.
KeyId Store::AddChild(KeyId parent, std::u16string_view name, std::u16string_view cls) {
  uint64_t now = NowFileTime();
  Stmt(*this, "INSERT INTO keys(parent, name, fold, class, written, fixed) VALUES(?, ?, ?, ?, ?, 0)")
      .Int(1, parent)
      .Name(2, name)
      .Name(3, FoldName(name))
      .Name(4, cls)
      .Int(5, static_cast<int64_t>(now))
      .Run();
  // The last row id belongs to the connection, so the caller's lock must keep other threads from
  // inserting in between.
  KeyId id = sqlite3_last_insert_rowid(db_);
  if (parent) Touch(parent);
  return id;
}

// The index is a position, not an id. With children 5, 8 and 9, index 1 is key 8; once 5 is
// deleted it is key 9.
std::optional<KeyRow> Store::ChildAt(KeyId parent, uint32_t index) {
  Stmt s(*this, "SELECT id, name, class, written, fixed FROM keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?");
  if (!s.Int(1, parent).Int(2, index).Step()) return std::nullopt;
  return KeyRow{s.ColInt(0), s.ColName(1), s.ColName(2), static_cast<uint64_t>(s.ColInt(3)), s.ColInt(4) != 0};
}

std::vector<KeyRow> Store::Children(KeyId parent) {
  Stmt s(*this, "SELECT id, name, class, written, fixed FROM keys WHERE parent = ? ORDER BY id");
  s.Int(1, parent);
  std::vector<KeyRow> out;
  while (s.Step())
    out.push_back({s.ColInt(0), s.ColName(1), s.ColName(2), static_cast<uint64_t>(s.ColInt(3)), s.ColInt(4) != 0});
  return out;
}

bool Store::HasChildren(KeyId parent) {
  Stmt s(*this, "SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
  return s.Int(1, parent).Step();
}

// Checks neither for subkeys nor for the fixed flag, which is left to the caller. Remaining
// subkeys would become rows that no path reaches. The parent is read first, while the row still
// exists.
void Store::DeleteLeaf(KeyId id) {
  KeyId parent = 0;
  {
    Stmt s(*this, "SELECT parent FROM keys WHERE id = ?");
    if (s.Int(1, id).Step()) parent = s.ColInt(0);
  }
  DeleteAllValues(id);
  Stmt(*this, "DELETE FROM keys WHERE id = ?").Int(1, id).Run();
  if (parent) Touch(parent);
}

// `sub` starts from the children, so it leaves out id itself: for key 7 with child 8 and
// grandchild 9 it holds 8 and 9. Both checks for fixed keys come before the first DELETE, which is
// what keeps a refusal free of changes.
bool Store::DeleteSubtree(KeyId id, bool include_self) {
  {
    Stmt s(*this,
           "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE parent = ?1"
           " UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id)"
           " SELECT 1 FROM keys WHERE id IN sub AND fixed <> 0 LIMIT 1");
    if (s.Int(1, id).Step()) return false;
  }
  if (include_self) {
    auto self = GetKey(id);
    if (!self || self->fixed) return false;
  }
  // Values go before keys, because `sub` is worked out from the key rows and would be empty once
  // they are gone.
  Stmt(*this,
       "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE parent = ?1"
       " UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id)"
       " DELETE FROM vals WHERE key IN sub")
      .Int(1, id)
      .Run();
  Stmt(*this,
       "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE parent = ?1"
       " UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id)"
       " DELETE FROM keys WHERE id IN sub")
      .Int(1, id)
      .Run();
  if (include_self) {
    DeleteLeaf(id);
  } else {
    Touch(id);
  }
  return true;
}

void Store::Touch(KeyId id) {
  Stmt(*this, "UPDATE keys SET written = ? WHERE id = ?").Int(1, static_cast<int64_t>(NowFileTime())).Int(2, id).Run();
}

// length() of a BLOB counts bytes, so names and classes are halved to UTF-16 units ("SOFTWARE" is
// 16 bytes, 8 units) while data sizes stay in bytes. max() over no rows is NULL, turned into 0. A
// missing key gives zeros.
KeyCounts Store::Counts(KeyId id) {
  KeyCounts c;
  {
    Stmt s(*this,
           "SELECT count(*), ifnull(max(length(name)), 0), ifnull(max(length(class)), 0)"
           " FROM keys WHERE parent = ?");
    if (s.Int(1, id).Step()) {
      c.subkeys = static_cast<DWORD>(s.ColInt(0));
      c.max_subkey_chars = static_cast<DWORD>(s.ColInt(1) / 2);
      c.max_class_chars = static_cast<DWORD>(s.ColInt(2) / 2);
    }
  }
  {
    Stmt s(*this,
           "SELECT count(*), ifnull(max(length(name)), 0), ifnull(max(length(data)), 0)"
           " FROM vals WHERE key = ?");
    if (s.Int(1, id).Step()) {
      c.values = static_cast<DWORD>(s.ColInt(0));
      c.max_value_name_chars = static_cast<DWORD>(s.ColInt(1) / 2);
      c.max_value_bytes = static_cast<DWORD>(s.ColInt(2));
    }
  }
  if (auto k = GetKey(id)) c.written = k->written;
  return c;
}

std::optional<ValueRow> Store::GetValue(KeyId key, std::u16string_view name) {
  Stmt s(*this, "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
  if (!s.Int(1, key).Name(2, FoldName(name)).Step()) return std::nullopt;
  return ValueRow{s.ColName(0), static_cast<DWORD>(s.ColInt(1)), s.ColBytes(2)};
}

std::optional<ValueRow> Store::ValueAt(KeyId key, uint32_t index) {
  Stmt s(*this, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
  if (!s.Int(1, key).Int(2, index).Step()) return std::nullopt;
  return ValueRow{s.ColName(0), static_cast<DWORD>(s.ColInt(1)), s.ColBytes(2)};
}

namespace {

// No row means the key is gone. A row with a NULL name means the join found no value, since a
// stored name is never NULL, even when empty. `out` is written only on kFound.
Store::Lookup RowOfKey(Stmt& s, ValueRow* out) {
  if (!s.Step()) return Store::Lookup::kKeyMissing;
  if (s.ColIsNull(0)) return Store::Lookup::kValueMissing;
  *out = ValueRow{s.ColName(0), static_cast<DWORD>(s.ColInt(1)), s.ColBytes(2)};
  return Store::Lookup::kFound;
}

}  // namespace

// The name is tested in the join condition, not in WHERE, where it would drop the key's row and
// make a missing value look like a missing key.
Store::Lookup Store::GetValueOfKey(KeyId key, std::u16string_view name, ValueRow* out) {
  Stmt s(*this,
         "SELECT v.name, v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.id AND v.fold = ?2"
         " WHERE k.id = ?1");
  s.Int(1, key).Name(2, FoldName(name));
  return RowOfKey(s, out);
}

// The inner SELECT applies the offset to the values alone, before the join, so an index past the
// end still leaves the key's row.
Store::Lookup Store::ValueOfKeyAt(KeyId key, uint32_t index, ValueRow* out) {
  Stmt s(*this,
         "SELECT v.name, v.type, v.data FROM keys k LEFT JOIN"
         " (SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2) v"
         " WHERE k.id = ?1");
  s.Int(1, key).Int(2, index);
  return RowOfKey(s, out);
}

std::vector<ValueRow> Store::Values(KeyId key) {
  Stmt s(*this, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY id");
  s.Int(1, key);
  std::vector<ValueRow> out;
  while (s.Step()) out.push_back({s.ColName(0), static_cast<DWORD>(s.ColInt(1)), s.ColBytes(2)});
  return out;
}

// Updating in place keeps the row's id, and with it the position and the stored spelling: setting
// "PATH" after "Path" changes the data of "Path". Update, insert and Touch need one write
// transaction around them.
void Store::SetValue(KeyId key, std::u16string_view name, DWORD type, const void* data, size_t size) {
  std::u16string fold = FoldName(name);
  bool updated;
  {
    Stmt s(*this, "UPDATE vals SET type = ?, data = ? WHERE key = ? AND fold = ?");
    s.Int(1, type).Bytes(2, data, size).Int(3, key).Name(4, fold).Run();
    // Counts matched rows even when the data is unchanged, so rewriting the same value doesn't
    // lead to an insert. It has to be read before Touch, whose own UPDATE replaces the count.
    updated = sqlite3_changes(db_) > 0;
  }
  if (!updated) {
    Stmt(*this, "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)")
        .Int(1, key)
        .Name(2, name)
        .Name(3, fold)
        .Int(4, type)
        .Bytes(5, data, size)
        .Run();
  }
  Touch(key);
}

bool Store::DeleteValue(KeyId key, std::u16string_view name) {
  Stmt(*this, "DELETE FROM vals WHERE key = ? AND fold = ?").Int(1, key).Name(2, FoldName(name)).Run();
  if (sqlite3_changes(db_) == 0) return false;
  Touch(key);
  return true;
}

// Leaves the key's write time alone; DeleteLeaf, which calls this, removes the key next.
void Store::DeleteAllValues(KeyId key) { Stmt(*this, "DELETE FROM vals WHERE key = ?").Int(1, key).Run(); }

}  // namespace kv::reg
