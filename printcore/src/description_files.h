// Reading a description together with the files it was read from (the data file, then
// its includes), for the cache of descriptions.
#pragma once

#include <string_view>
#include <vector>

#include "driver_files.h"
#include "printcore/description.h"

namespace kv::printcore {

PrinterDescription ParseGpdDataFile(std::u16string_view file, std::vector<FileRead>& read);

}  // namespace kv::printcore
