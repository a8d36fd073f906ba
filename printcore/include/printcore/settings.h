// The core driver's current settings: the selected option of every feature of the printer
// description, and the document values of the core driver's own items, which stand for
// device-mode fields rather than features (copies, scale, pages per sheet, page order,
// TrueType and ICM choices, advanced printing, halftoning, print optimizations).
#pragma once

#include <cstdint>
#include <vector>

#include "printcore/description.h"

namespace kv::printcore {

// Which features a set of selections covers: the document's (document and job features)
// or the printer's (printer features, installable options among them).
enum class Scope { Document, Printer, All };

bool InScope(const Feature& f, Scope scope);

// Values of the document tree's items that are not features: copies and scale as numbers,
// the others as option positions of their items.
struct DocumentValues {
  int32_t copies = 1;
  int32_t scale = 100;
  int32_t pagesPerSheet = 0;       // 1, 2, 4, 6, 9, 16 pages
  int32_t pageOrder = 0;           // front to back, back to front
  int32_t trueType = 0;            // substitute device fonts, download as soft fonts
  int32_t icmMethod = 0;           // DMICMMETHOD_NONE .. DMICMMETHOD_DEVICE, less one
  int32_t icmIntent = 0;           // DMICM_SATURATE .. DMICM_ABS_COLORIMETRIC, less one
  int32_t advancedPrinting = 0;    // enabled, disabled
  int32_t halftoning = 0;          // auto select, super cell, dither 6x6, dither 8x8
  int32_t printOptimizations = 0;  // enabled, disabled
  // The custom paper size in tenths of a millimetre, while the custom size is selected
  // (0 for the smallest size the description allows).
  int32_t customWidth = 0;
  int32_t customLength = 0;
  bool operator==(const DocumentValues&) const = default;
};

class Settings {
 public:
  explicit Settings(const PrinterDescription& desc);

  int Get(int feature) const { return selected_[static_cast<size_t>(feature)]; }
  // Selects an option; false (nothing changed) when either index is out of range.
  bool Set(int feature, int option);
  const std::vector<int>& Selected() const { return selected_; }
  void ResetToDefaults(Scope scope);
  // Takes the selections of the scope's features from another state of the same description.
  void CopyScope(const Settings& from, Scope scope);

  DocumentValues& Values() { return values_; }
  const DocumentValues& Values() const { return values_; }
  // Paper (PaperSize option index) assigned to each tray, in InputBin option order.
  std::vector<int>& TrayForms() { return trayForms_; }
  const std::vector<int>& TrayForms() const { return trayForms_; }

  // The option index of each feature of the scope, in description order.
  std::vector<uint16_t> Indices(Scope scope) const;
  // Takes indices written by Indices. A list of another length is refused (false, nothing
  // changed); an index out of range selects the feature's default and makes the answer false.
  bool SetIndices(Scope scope, const std::vector<uint16_t>& indices);

  // The same as little-endian bytes: a 16-bit count followed by the 16-bit indices.
  std::vector<uint8_t> Encode(Scope scope) const;
  bool Decode(Scope scope, const uint8_t* data, size_t size);

 private:
  const PrinterDescription* desc_;
  std::vector<int> selected_;
  DocumentValues values_;
  std::vector<int> trayForms_;
};

}  // namespace kv::printcore
