// Printer descriptions: any text is read into a description or refused with a GpdError;
// a description that reads becomes a core driver whose document and device trees open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kv::printcore::PrinterDescription description;
  try {
    description = kv::printcore::ParseGpdText(text, "fuzz.gpd");
  } catch (const kv::printcore::GpdError&) {
    return 0;
  }
  auto driver = kv::printcore::CoreDriver::Create(std::move(description));
  driver->OpenTree(kv::printcore::TreeKind::Document).reset();
  driver->OpenTree(kv::printcore::TreeKind::Device).reset();
  return 0;
}
