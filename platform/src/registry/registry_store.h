// The registry's store: keys and values of every hive in one SQLite database.
// Callers hold mutex(). An access of several statements runs inside a Txn, so that it
// sees one state of the database; a read of one statement needs none (SQLite reads
// each statement from one state).
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv::reg {

using KeyId = int64_t;

// A failure of the database itself; the API reports it as ERROR_REGISTRY_IO_FAILED.
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Hive { kLocalMachine, kUsers, kCurrentUser, kClassesRoot };

inline constexpr size_t kMaxKeyNameChars = 255;
inline constexpr size_t kMaxValueNameChars = 16383;
// Levels of keys below a hive's root, as Windows allows.
inline constexpr size_t kMaxKeyDepth = 512;

struct KeyRow {
  KeyId id = 0;
  std::u16string name;
  std::u16string cls;
  uint64_t written = 0;  // FILETIME
  bool fixed = false;    // a hive root or an alias target: never deleted
};

struct ValueRow {
  std::u16string name;
  DWORD type = REG_NONE;
  std::string data;
};

struct KeyCounts {
  DWORD subkeys = 0;
  DWORD max_subkey_chars = 0;
  DWORD max_class_chars = 0;
  DWORD values = 0;
  DWORD max_value_name_chars = 0;
  DWORD max_value_bytes = 0;
  uint64_t written = 0;
};

class Store {
 public:
  static Store& Instance();

  std::recursive_mutex& mutex() { return mutex_; }

  bool OpenFile(const std::string& path, std::string* error);
  void OpenMemory();
  // Deletes every key and value and lays the empty hives out again.
  void Reset();
  const std::u16string& UserSid() const { return user_sid_; }
  // What the database said when it was found damaged since it was opened; empty while
  // nothing was.
  const std::string& Damage() const { return damage_; }

  KeyId HiveKey(Hive hive);

  // Nestable transactions; the outermost writer takes the database's write lock at once.
  // A reader inside a transaction adds nothing to it. The statements are prepared once.
  void Begin(bool write);
  void Commit(bool write);
  void Rollback(bool write);

  bool KeyExists(KeyId id);
  std::optional<KeyRow> GetKey(KeyId id);
  std::optional<KeyId> FindChild(KeyId parent, std::u16string_view name);
  // Levels between the key and its hive's root (0 for a root).
  size_t Depth(KeyId id);
  KeyId AddChild(KeyId parent, std::u16string_view name, std::u16string_view cls);
  // Subkeys and values are listed in the order they were created.
  std::optional<KeyRow> ChildAt(KeyId parent, uint32_t index);
  std::vector<KeyRow> Children(KeyId parent);
  bool HasChildren(KeyId parent);
  // Removes a key without subkeys, with its values.
  void DeleteLeaf(KeyId id);
  // Removes everything below id, and id itself when include_self. Returns false, having
  // changed nothing, when a fixed key would go.
  bool DeleteSubtree(KeyId id, bool include_self);
  void Touch(KeyId id);
  KeyCounts Counts(KeyId id);

  std::optional<ValueRow> GetValue(KeyId key, std::u16string_view name);
  std::optional<ValueRow> ValueAt(KeyId key, uint32_t index);
  // The same, read in one statement with the key's existence: kKeyMissing when the key
  // is gone, kValueMissing when it has no such value.
  enum class Lookup { kFound, kKeyMissing, kValueMissing };
  Lookup GetValueOfKey(KeyId key, std::u16string_view name, ValueRow* out);
  Lookup ValueOfKeyAt(KeyId key, uint32_t index, ValueRow* out);
  std::vector<ValueRow> Values(KeyId key);
  // A new value goes last; an existing one keeps its place and the case of its name.
  void SetValue(KeyId key, std::u16string_view name, DWORD type, const void* data, size_t size);
  bool DeleteValue(KeyId key, std::u16string_view name);
  void DeleteAllValues(KeyId key);

  ~Store();

 private:
  friend class Stmt;
  Store();
  void EnsureOpen();
  bool Open(const std::string& path, bool memory, std::string* error);
  bool InheritedFile() const;
  void Abandon();
  void CloseConnection();
  void Exec(const char* sql);
  // Runs one statement of the cache that returns no rows.
  void Run(const char* sql);
  void UseWriteAheadLog();
  void CreateSchema();
  void EnsureHives();
  // Finds the hives of a laid-out database without writing; false when one is missing.
  bool FindHives();
  // Throws when the database file is damaged.
  void CheckIntact(const std::string& path);
  KeyId EnsureChild(KeyId parent, std::u16string_view name, bool fixed);
  sqlite3_stmt* Prepare(const char* sql);
  [[noreturn]] void Fail(const char* what);

  std::recursive_mutex mutex_;
  sqlite3* db_ = nullptr;
  // The fork generation (counted by a handler in every child) the connection was opened
  // in; asking the process id on every access would be a system call each time.
  unsigned owner_generation_ = 0;
  bool memory_ = true;
  // What each open level of Begin did: nothing, BEGIN, or a savepoint.
  enum class Level : unsigned char { kNone, kBegin, kSavepoint };
  std::vector<Level> levels_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  std::u16string user_sid_;
  std::string damage_;
  KeyId hive_lm_ = 0, hive_users_ = 0, hive_cu_ = 0, hive_cr_ = 0;
};

// Runs the enclosed store calls as one (possibly nested) transaction; rolls back unless
// committed.
class Txn {
 public:
  Txn(Store& store, bool write) : store_(store), write_(write) { store_.Begin(write_); }
  ~Txn() {
    if (!done_) {
      try {
        store_.Rollback(write_);
      } catch (const DbError&) {
      }
    }
  }
  Txn(const Txn&) = delete;
  Txn& operator=(const Txn&) = delete;
  void Commit() {
    done_ = true;
    store_.Commit(write_);
  }

 private:
  Store& store_;
  bool write_;
  bool done_ = false;
};

// The current time as a FILETIME count.
uint64_t NowFileTime();

}  // namespace kv::reg
