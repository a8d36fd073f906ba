#include "printcore/description_cache.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "description_files.h"

namespace kv::printcore {
namespace {

struct Entry {
  std::vector<FileRead> files;  // the data file and its includes, as they were read
  std::shared_ptr<const PrinterDescription> description;
};

struct Cache {
  std::mutex mutex;
  std::map<std::u16string, Entry> entries;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool Unchanged(const Entry& entry) {
  for (const FileRead& file : entry.files) {
    FileStamp now;
    if (!StampOf(file.path, now) || !(now == file.stamp)) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const PrinterDescription> LoadDescription(std::u16string_view dataFile) {
  Cache& cache = TheCache();
  const std::u16string key(dataFile);
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.entries.find(key);
    if (it != cache.entries.end() && Unchanged(it->second)) return it->second.description;
  }
  // Parsed without the lock: two first calls at once both parse, and the later one's
  // result is kept.
  std::vector<FileRead> read;
  auto description = std::make_shared<const PrinterDescription>(ParseGpdDataFile(dataFile, read));
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.entries[key] = {std::move(read), description};
  return description;
}

}  // namespace kv::printcore
