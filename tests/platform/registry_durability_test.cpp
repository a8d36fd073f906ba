// The database file: persistence, acknowledged writes surviving a killed writer, two
// processes writing at once, and transactions.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "registry_fixture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new directory and the path of a database in it. The file itself does not exist
// until a test passes db_ to UseRegistryFile.
class RegistryFile : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "kvreg-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and dir_ is copied only
    // afterwards.
    ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
    dir_ = tmpl;
    db_ = (fs::path(dir_) / "registry.db").string();
  }
  void TearDown() override {
    RegistryTest::TearDown();  // closes the file before it goes
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Numbered(u"v", 12) gives u"v12".
  static std::u16string Numbered(const char16_t* prefix, DWORD n) {
    std::u16string s(prefix);
    for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
    return s;
  }

  // Waits for a child and reports how it ended.
  static std::string Reap(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "waitpid failed";
    // Text keeps exit codes and signals apart in one comparison. The children below use a
    // different exit code for each step, so a failed expectation shows where the child stopped.
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "unknown";
  }

  std::string dir_;
  std::string db_;
};

TEST_F(RegistryFile, ContentsOutliveTheConnection) {
  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = Create(u"SOFTWARE\\Kv");
  SetString(k, u"kept", u"yes");
  // Leaving the file ends the connection, so the value read after reopening must come from disk.
  // It also makes k stale, which is why k is not closed before it is reused.
  kv::host::UseInMemoryRegistry();
  // Handles belong to the database they were opened in.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExW(k, u"x", 0, REG_NONE, nullptr, 0));
  HKEY missing = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(u"SOFTWARE\\Kv", &missing));
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv", &k));
  EXPECT_EQ(u"yes", GetString(k, u"kept"));
  RegCloseKey(k);
}

TEST_F(RegistryFile, UnusableFileIsReportedAndLeavesAWorkingRegistry) {
  std::string garbage = dir_ + "/garbage.db";
  FILE* f = fopen(garbage.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  // Filler without a valid database header, so the file can be opened but its contents are
  // refused.
  fputs(std::string(4096, 'x').c_str(), f);
  fclose(f);
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {dir_ + "/no/such/dir/registry.db", "cannot open registry database"},
      {garbage, "not a database"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(kv::host::UseRegistryFile(c.path, &error));
    EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    // The failed switch must still leave a registry that accepts a new key.
    HKEY k = Create(u"SOFTWARE\\StillWorks");
    EXPECT_NE(nullptr, k);
    RegCloseKey(k);
  }
}

// Opening a laid-out database only reads it: it neither waits for another process that
// holds the write lock nor writes anything itself; nor does deleting a missing value.
TEST_F(RegistryFile, OpeningDoesNotWaitForAnotherProcesssWriter) {
  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  SetDword(Create(u"SOFTWARE\\Kv"), u"v", 7);
  // The file is closed before the fork so that the child does not inherit an open database and
  // opens its own.
  kv::host::UseInMemoryRegistry();
  // `ready` carries one byte from child to parent, `done` one byte back. They fix the order of the
  // steps without sleeping.
  int ready[2], done[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(done));
  pid_t pid = fork();
  ASSERT_NE(-1, pid);
  if (pid == 0) {
    char c = 0;
    // The child reports through _exit: a gtest assertion would return into the test runner's copy
    // in this process, and exit() would run the parent's exit handlers here.
    if (!kv::host::UseRegistryFile(db_)) _exit(2);
    {
      // Not committed, so the 8 is rolled back when the scope ends. Until the parent's byte
      // arrives, the transaction stays open and holds the write lock.
      kv::host::RegistryTransaction txn;
      HKEY k = Create(u"SOFTWARE\\Kv");
      SetDword(k, u"v", 8);
      if (write(ready[1], "r", 1) != 1 || read(done[0], &c, 1) != 1) _exit(3);
    }
    _exit(0);
  }
  char c = 0;
  // Waits until the child has written inside its transaction. Without this the file might be
  // opened before the lock is held, and the test would prove nothing.
  ASSERT_EQ(1, read(ready[0], &c, 1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv", &k));
  DWORD v = 0, cb = sizeof(v);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb));
  EXPECT_EQ(7u, v) << "the other process's write is not committed";
  // Deleting a value that is not there needs no write either.
  RegCloseKey(k);
  // Opened with full access, so that the missing value and not a lack of rights decides the
  // result.
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv", &k, KEY_ALL_ACCESS));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(k, u"missing"));
  RegCloseKey(k);
  // The child keeps its lock until the byte written below, so an open or delete that needed the
  // lock would have to wait and show up here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(1, write(done[1], "d", 1));
  EXPECT_EQ("exit 0", Reap(pid));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

// A read is not held open between calls: the next read through handles opened before
// sees what another process committed meanwhile, its deletion of a key among it.
TEST_F(RegistryFile, ReadsSeeAnotherProcesssCommitsAtOnce) {
  int go[2], done[2];
  ASSERT_EQ(0, pipe(go));
  ASSERT_EQ(0, pipe(done));
  // Forked before this process opens the file, whose locks a child would share.
  pid_t pid = fork();
  ASSERT_NE(-1, pid);
  if (pid == 0) {
    char c = 0;
    // The child opens the file after the parent's byte, when the keys and the first values are
    // already there.
    if (read(go[0], &c, 1) != 1 || !kv::host::UseRegistryFile(db_)) _exit(2);
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kv", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) _exit(3);
    const DWORD two = 2;
    if (RegSetValueExW(k, u"n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4) != ERROR_SUCCESS ||
        RegDeleteKeyW(k, u"Doomed") != ERROR_SUCCESS)
      _exit(4);
    _exit(write(done[1], "d", 1) == 1 ? 0 : 5);
  }
  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = Create(u"SOFTWARE\\Kv");
  HKEY doomed = Create(u"SOFTWARE\\Kv\\Doomed");
  SetDword(k, u"n", 1);
  SetDword(doomed, u"v", 1);
  auto read_dword = [](HKEY key, const char16_t* name, DWORD* out) {
    DWORD cb = 4;
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(out), &cb);
  };
  DWORD n = 0, v = 0;
  // Both handles are read before the child starts. If these reads stayed open, they would pin the
  // old state and the reads after the child's commit would still see it.
  ASSERT_EQ(ERROR_SUCCESS, read_dword(k, u"n", &n));
  ASSERT_EQ(ERROR_SUCCESS, read_dword(doomed, u"v", &v));
  char c = 0;
  ASSERT_EQ(1, write(go[1], "g", 1));
  ASSERT_EQ(1, read(done[0], &c, 1));
  EXPECT_EQ("exit 0", Reap(pid));
  ASSERT_EQ(ERROR_SUCCESS, read_dword(k, u"n", &n));
  EXPECT_EQ(2u, n);
  // The handle outlives its key, and the error says that the key was deleted, not that the value
  // is missing.
  EXPECT_EQ(ERROR_KEY_DELETED, read_dword(doomed, u"v", &v));
  RegCloseKey(doomed);
  RegCloseKey(k);
  for (int fd : {go[0], go[1], done[0], done[1]}) close(fd);
}

// A database whose pages are damaged is refused when it is opened, saying so.
TEST_F(RegistryFile, ADamagedFileIsRefusedAsDamaged) {
  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = Create(u"SOFTWARE\\Kv");
  // 300 values of 40 characters make the file grow well past its first 4096 bytes, where the
  // damage begins.
  for (DWORD i = 0; i < 300; ++i) SetString(k, Numbered(u"value", i).c_str(), std::u16string(40, u'x'));
  RegCloseKey(k);
  // The file is closed before it is damaged, so the reopening below has to read the altered bytes.
  kv::host::UseInMemoryRegistry();
  FILE* f = fopen(db_.c_str(), "r+b");
  ASSERT_NE(nullptr, f);
  // The work is done in the loop's condition: one byte is overwritten at 4113, 4210, 4307 and so
  // on up to about 40000. The first 4096 bytes stay whole, so the file still looks like a database
  // and is refused for its damage, not for its header.
  for (long at = 4096 + 17; fseek(f, at, SEEK_SET) == 0 && fputc(0x5A, f) != EOF && at < 40000; at += 97) {
  }
  fclose(f);
  EXPECT_FALSE(kv::host::UseRegistryFile(db_, &error));
  EXPECT_NE(std::string::npos, error.find("is damaged")) << error;
  EXPECT_FALSE(kv::host::RegistryDamaged()) << "the registry in memory it fell back to is sound";
}

TEST_F(RegistryFile, AcknowledgedWritesSurviveAKilledWriter) {
  constexpr DWORD kKillAfter = 150;
  int acks[2];
  ASSERT_EQ(0, pipe(acks));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(acks[0]);
    if (!kv::host::UseRegistryFile(db_)) _exit(2);
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Crash", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
      _exit(3);
    std::string payload(600, 'p');
    // The bound is far beyond what the test reaches; the child is expected to end by the signal.
    for (DWORD i = 0; i < 10000000; ++i) {
      std::u16string name = Numbered(u"v", i);
      // Every other write is larger, so that the journal grows past single pages.
      LONG rc = i % 2 ? RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4)
                      : RegSetValueExW(k, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(payload.data()),
                                       static_cast<DWORD>(payload.size()));
      if (rc != ERROR_SUCCESS) _exit(4);
      // The number is sent only after the registry call has succeeded, so what the parent reads is
      // a write that was reported as done.
      if (write(acks[1], &i, sizeof(i)) != sizeof(i)) _exit(5);
    }
    _exit(0);
  }
  // The parent gives up its own writing end. Otherwise read would not report the end of the pipe
  // after the child's death, and the loop below would block for good.
  close(acks[1]);
  DWORD acked = 0, n = 0;
  bool any = false;
  // The loop goes on after the kill until the pipe is empty, so acknowledgements already sent
  // still count and `acked` may pass 149.
  while (read(acks[0], &n, sizeof(n)) == sizeof(n)) {
    acked = n;
    any = true;
    // Numbers start at 0, so 149 is the 150th acknowledgement.
    if (acked + 1 == kKillAfter) kill(pid, SIGKILL);
  }
  close(acks[0]);
  // Shows that the writer was killed in the middle of its work and did not stop on an error of its
  // own.
  EXPECT_EQ("signal 9", Reap(pid));
  ASSERT_TRUE(any);

  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Crash", &k));
  for (DWORD i = 0; i <= acked; ++i) {
    std::u16string name = Numbered(u"v", i);
    DWORD cb = 0, type = 0;
    // A null data pointer asks for the size alone, which is enough to tell the two kinds of write
    // apart.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, name.c_str(), nullptr, &type, nullptr, &cb)) << i;
    EXPECT_EQ(i % 2 ? 4u : 600u, cb) << i;
  }
  // At most the write whose acknowledgement never left may be there besides.
  DWORD values = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr));
  // Numbers 0 to `acked` make acked + 1 values. The writer may have stored one more before it
  // could acknowledge it: with acked at 149, 150 or 151 values are right.
  EXPECT_GE(values, acked + 1);
  EXPECT_LE(values, acked + 2);
  RegCloseKey(k);
}

TEST_F(RegistryFile, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr DWORD kEach = 120;
  // Both writers wait at the gate until the parent closes it.
  int gate[2];
  ASSERT_EQ(0, pipe(gate));
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      // Each child closes its copy of the writing end; while one copy is open, the read below
      // cannot return.
      close(gate[1]);
      char c;
      // Nothing is written to the gate, so read returns 0 once the last writing end is closed.
      // That releases both children together, which makes their writes overlap.
      if (read(gate[0], &c, 1) != 0) _exit(2);
      if (!kv::host::UseRegistryFile(db_)) _exit(3);
      HKEY k = nullptr;
      if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                          nullptr) != ERROR_SUCCESS)
        _exit(4);
      for (DWORD i = 0; i < kEach; ++i) {
        // Each writer has its own prefix, so the numbered values do not collide and `count` is the
        // one value both change.
        std::u16string name = Numbered(w ? u"b" : u"a", i);
        if (RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4) != ERROR_SUCCESS)
          _exit(5);
        // A read-modify-write of one counter shared by both.
        kv::host::RegistryTransaction tx;
        // The transaction has to cover both the read and the write. Without it both processes
        // could read 5 and both store 6, losing one step. The very first pass finds no value and
        // starts from 0.
        DWORD count = 0, cb = 4;
        LONG rc = RegQueryValueExW(k, u"count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &cb);
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) _exit(6);
        ++count;
        if (RegSetValueExW(k, u"count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4) != ERROR_SUCCESS)
          _exit(7);
        if (!tx.Commit()) _exit(8);
      }
      _exit(0);
    }
  }
  // The reading end goes first; closing the writing end then opens the gate for both children.
  close(gate[0]);
  close(gate[1]);
  EXPECT_EQ("exit 0", Reap(pids[0]));
  EXPECT_EQ("exit 0", Reap(pids[1]));

  std::string error;
  ASSERT_TRUE(kv::host::UseRegistryFile(db_, &error)) << error;
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Shared", &k));
  for (const char16_t* prefix : {u"a", u"b"}) {
    for (DWORD i = 0; i < kEach; ++i) {
      DWORD v = 99, cb = 4;
      std::u16string name = Numbered(prefix, i);
      ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb));
      EXPECT_EQ(i, v);
    }
  }
  DWORD count = 0, cb = 4;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(k, u"count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &cb));
  // Two writers with 120 steps each must give 240; a smaller count would mean a lost update.
  EXPECT_EQ(2 * kEach, count);
  RegCloseKey(k);
}

TEST_F(RegistryFile, TransactionCommitsWholeOrRollsBack) {
  // Created before the transactions, so the handle stays usable after the first one is rolled
  // back.
  HKEY k = Create(u"SOFTWARE\\Tx");
  {
    // Leaving this scope without Commit rolls back the value and the new key together.
    kv::host::RegistryTransaction tx;
    ASSERT_TRUE(tx.ok());
    SetDword(k, u"dropped", 1);
    RegCloseKey(Create(u"SOFTWARE\\Tx\\DroppedKey"));
  }
  EXPECT_EQ(u"", ValueList(k));
  EXPECT_EQ(u"", SubkeyList(k));
  {
    kv::host::RegistryTransaction tx;
    SetDword(k, u"kept", 1);
    // A failing call inside leaves the rest of the transaction alone.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(k, u"missing"));
    SetDword(k, u"also kept", 2);
    EXPECT_TRUE(tx.Commit());
  }
  // The failed delete neither cancelled the transaction nor dropped the value set before it; both
  // values are there, in the order they were set.
  EXPECT_EQ(u"kept,also kept", ValueList(k));
  RegCloseKey(k);
}

}  // namespace
