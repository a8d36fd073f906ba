/*
 * Opens printers and reads their spooler records, and prints JSON for the commands. OpenedPrinter
 * owns the handle that the other functions borrow. DriverRecord leads PrinterDescriptionOf to the
 * driver's data file, and PrinterFeatures sets the printer's stored settings against that
 * description. The record functions report failure by an empty buffer and PrinterDescriptionOf by
 * null, while OpenedPrinter and PrinterFeatures throw CommandError.
 */
#include "printer_access.h"

#include <ostream>

#include "platform/lasterror.h"
#include "printcore/description_cache.h"
#include "printcore/gpd_parser.h"
#include "printcore/printer_driver.h"
#include "printcore/settings.h"
#include "wide_text.h"

namespace kvhost {

OpenedPrinter::OpenedPrinter(const std::string& name, ACCESS_MASK access) : name_(ToUtf16(name)) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  // An empty name is refused without asking the spooler.
  if (name_.empty() || !OpenPrinterW(name_.c_str(), &handle_, &defaults)) {
    handle_ = nullptr;
    throw CommandError("no printer '" + name + "' (error " + std::to_string(GetLastError()) + ")");
  }
}

OpenedPrinter::~OpenedPrinter() {
  if (handle_ != nullptr) ClosePrinter(handle_);
}

// The first call only asks for the size, the second fills the buffer. Pointers inside the record
// lead into this buffer, so the caller must keep it while using them.
std::vector<uint8_t> PrinterRecord(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  if (needed == 0 || !GetPrinterW(printer, level, buffer.data(), needed, &needed)) buffer.clear();
  return buffer;
}

std::vector<uint8_t> DriverRecord(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  // The null environment stands for the machine's own.
  GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  if (needed == 0 || !GetPrinterDriverW(printer, nullptr, level, buffer.data(), needed, &needed)) buffer.clear();
  return buffer;
}

// Null when there is no driver record, no data file or a description that does not parse.
// Exceptions other than GpdError go on to the caller.
std::shared_ptr<const kv::printcore::PrinterDescription> PrinterDescriptionOf(HANDLE printer) {
  std::vector<uint8_t> record = DriverRecord(printer, 3);
  if (record.empty()) return nullptr;
  // The path lies inside `record`, which has to outlive the load below.
  LPCWSTR dataFile = reinterpret_cast<const DRIVER_INFO_3W*>(record.data())->pDataFile;
  if (dataFile == nullptr) return nullptr;
  try {
    return kv::printcore::LoadDescription(dataFile);
  } catch (const kv::printcore::GpdError&) {
    return nullptr;
  }
}

nlohmann::ordered_json PrinterFeatures(HANDLE printer, const std::string& name) {
  std::shared_ptr<const kv::printcore::PrinterDescription> desc = PrinterDescriptionOf(printer);
  if (!desc) throw CommandError("the printer description of '" + name + "' cannot be read");
  // These settings stand when the printer has no stored value or one that is not REG_BINARY;
  // otherwise the value is decoded over them.
  kv::printcore::Settings settings(*desc);
  DWORD type = 0, needed = 0;
  GetPrinterDataW(printer, kv::printcore::kPrinterFeaturesValue, &type, nullptr, 0, &needed);
  std::vector<uint8_t> data(needed);
  if (needed > 0 &&
      GetPrinterDataW(printer, kv::printcore::kPrinterFeaturesValue, &type, data.data(), needed,
                      &needed) == ERROR_SUCCESS &&
      type == REG_BINARY)
    settings.Decode(kv::printcore::Scope::Printer, data.data(), needed);
  nlohmann::ordered_json features = nlohmann::ordered_json::object();
  for (size_t f = 0; f < desc->features.size(); ++f) {
    const kv::printcore::Feature& feature = desc->features[f];
    if (!feature.IsPrinterSticky()) continue;
    // Settings are looked up by the feature's position in the description, so f counts the skipped
    // features too.
    features[feature.keyword] = feature.options[static_cast<size_t>(settings.Get(static_cast<int>(f)))].keyword;
  }
  return features;
}

// A null pointer becomes JSON null, which keeps it apart from an empty text.
nlohmann::ordered_json Text(LPCWSTR text) { return text == nullptr ? nlohmann::ordered_json() : nlohmann::ordered_json(Utf8(text)); }

// Invalid UTF-8 in a string is written as the replacement character; by default dump would throw.
void PrintJson(Context& ctx, const nlohmann::ordered_json& j) {
  *ctx.out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace kvhost
