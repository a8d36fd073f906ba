// Control of the registry store, for kvhost and tests: where it lives, reset, atomic
// groups of calls, and .reg text import and export.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_REGISTRY)
#error "the host's hands on registry: for host/, tests and the platform modules that import registry"
#endif
#include <string>

#include "platform/registry.h"

namespace kv::host {

// Keep the registry in the SQLite database at host_path (created when missing). Open
// handles are dropped. Returns false (with a message) when the file cannot be used; the
// registry is then left in a fresh in-memory database.
// Several processes may use one file at once. A child of fork() never uses a file
// connection of its parent (it gets a fresh in-memory registry until it chooses); as
// SQLite's locks belong to the process, the parent should not have that same file open
// when it forks a child that opens it.
bool UseRegistryFile(const std::string& host_path, std::string* error = nullptr);

// When the database was found damaged since it was chosen: true, with what the database
// said. A damaged database answers the registry calls with errors, which callers may take
// for missing keys; whoever reports on the registry as a whole asks this.
bool RegistryDamaged(std::string* what = nullptr);

// Keep the registry in a fresh, empty in-memory database (the default when nothing else
// was chosen). Open handles are dropped.
void UseInMemoryRegistry();

// Removes every key and value of the current database, leaving the empty hives, and
// drops every open handle.
void ResetRegistry();

// The name of the current user's key below HKEY_USERS (HKEY_CURRENT_USER is that key).
std::u16string CurrentUserSid();

// Makes every registry call of this thread, until Commit() or destruction, one
// transaction: other threads and processes see all of it or none of it, and a
// read-modify-write inside it is not interleaved with other writers. Other threads of
// the process wait while it is open. Without Commit() the changes are rolled back.
// Handles opened inside stay open either way.
class RegistryTransaction {
 public:
  RegistryTransaction();
  ~RegistryTransaction();
  RegistryTransaction(const RegistryTransaction&) = delete;
  RegistryTransaction& operator=(const RegistryTransaction&) = delete;
  // False when the transaction could not be started or committed.
  bool ok() const { return ok_; }
  bool Commit();

 private:
  bool ok_ = false;
  bool done_ = false;
};

enum class RegTextEncoding {
  kUtf16,  // UTF-16LE with BOM and CRLF line ends, as regedit writes
  kUtf8,   // UTF-8 without BOM and LF line ends, for reading and tests
};

// Writes the key at key_path ("HKEY_LOCAL_MACHINE\\SOFTWARE\\X"; the short root names
// HKLM, HKCU, HKU and HKCR are accepted too) with all its values and subkeys in the
// "Windows Registry Editor Version 5.00" format. An empty key_path exports both
// hives. Returns false with a message when the key does not exist.
bool ExportRegistry(const std::u16string& key_path, std::string& out,
                    RegTextEncoding encoding = RegTextEncoding::kUtf16, std::string* error = nullptr);

// Applies .reg text (UTF-16LE with BOM, or UTF-8 with or without BOM) as one
// transaction: malformed text changes nothing and gives a message naming the line.
bool ImportRegistry(const std::string& text, std::string* error = nullptr);

}  // namespace kv::host
