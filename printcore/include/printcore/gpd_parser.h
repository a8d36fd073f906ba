// Reader of printer descriptions in the subset of the universal driver's GPD syntax that
// the core driver understands. Entries it does not know are skipped, constructs of unknown
// keywords with their whole block; what it knows must be well formed.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "printcore/description.h"

namespace kv::printcore {

// A malformed description: the file (name only), the line (1-based) and what is wrong.
class GpdError : public std::runtime_error {
 public:
  GpdError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Reads the description in the file and the files it includes, through the platform's
// file calls: a driver's data file names a Windows path (a host path is taken as it
// stands). An *Include names a file of the same directory; a name with a path, a drive
// or ".." is refused. Throws GpdError.
PrinterDescription ParseGpdDataFile(std::u16string_view file);
// The same for a host path (tests, kvhost).
PrinterDescription ParseGpdFile(const std::filesystem::path& file);

// How many times the process has parsed a description file, its includes with it (tests
// of the cache of descriptions).
size_t DescriptionsParsed();

// Reads a description held in memory; includes are looked up in includeDir, or refused when
// it is empty. The name is used in messages. Throws GpdError.
PrinterDescription ParseGpdText(const std::string& text, const std::string& name,
                                const std::filesystem::path& includeDir = {});

}  // namespace kv::printcore
