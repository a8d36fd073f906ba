// What kvhost's printer commands share: printers opened by name for one command, the
// spooler's records read into buffers of their size, the printer's description, and JSON
// output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli.h"
#include "platform/winspool.h"
#include "printcore/description.h"

namespace kvhost {

// A printer opened for the length of a command; CommandError when there is no such printer.
class OpenedPrinter {
 public:
  OpenedPrinter(const std::string& name, ACCESS_MASK access = PRINTER_ACCESS_USE);
  ~OpenedPrinter();
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return handle_; }
  const std::u16string& name() const { return name_; }

 private:
  HANDLE handle_ = nullptr;
  std::u16string name_;
};

// GetPrinterW or GetPrinterDriverW at a level; empty when the spooler refuses.
std::vector<uint8_t> PrinterRecord(HANDLE printer, DWORD level);
std::vector<uint8_t> DriverRecord(HANDLE printer, DWORD level);

// The printer's description, read from its driver's data file; null when it cannot be read.
std::shared_ptr<const kv::printcore::PrinterDescription> PrinterDescriptionOf(HANDLE printer);

// The printer features' selections by keyword, as the core driver keeps them in the
// printer's data (its description's defaults where nothing is kept); CommandError when the
// description cannot be read.
nlohmann::ordered_json PrinterFeatures(HANDLE printer, const std::string& name);

// A platform text as JSON (null for a null pointer).
nlohmann::ordered_json Text(LPCWSTR text);

// Indented JSON and a line end; texts that are not UTF-8 are shown with U+FFFD.
void PrintJson(Context& ctx, const nlohmann::ordered_json& j);

}  // namespace kvhost
