// The printer descriptions of the process, parsed once per data file: every entry point
// of the core driver that needs a printer's description answers the one already read,
// until the data file or a file it includes has another last write time or size than
// when it was read; then it is parsed again.
#pragma once

#include <memory>
#include <string_view>

#include "printcore/description.h"

namespace kv::printcore {

// The description of the data file (a path as the platform's file calls take it).
// Throws GpdError when it cannot be read or is malformed.
std::shared_ptr<const PrinterDescription> LoadDescription(std::u16string_view dataFile);

}  // namespace kv::printcore
