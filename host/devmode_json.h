// Device modes as kvhost shows them: the public fields by name, the core driver's own part
// with its selections by feature, and each plug-in's part, the plug-in's own fields by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/base.h"
#include "printcore/description.h"

namespace kvhost {

// `desc` names the selections of the core part; without it they are shown as indices.
nlohmann::ordered_json DevmodeJson(const uint8_t* bytes, size_t size, const kv::printcore::PrinterDescription* desc);

// The plug-in's private part (PrivateDevMode) field by field; empty for a smaller block.
nlohmann::ordered_json PrivateDevModeFields(const uint8_t* block, size_t size);
bool IsPrivateDevMode(DWORD signature, size_t size);

}  // namespace kvhost
