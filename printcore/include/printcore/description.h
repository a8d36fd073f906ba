// The printer description the core driver works from: features in file order, each with
// its options in order, its default, its public id and the constraints between options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::printcore {

// A feature's or option's display name: a text, or a resource id of the core driver's
// own strings (see CoreString) when the description names it by *rcNameID.
struct DisplayName {
  std::u16string text;
  uint16_t resourceId = 0;
  bool IsResource() const { return resourceId != 0; }
};

struct Pair {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Pair&) const = default;
};

// A resolved reference to one option of one feature (indices into the description).
struct OptionRef {
  int feature = -1;
  int option = -1;
  bool operator==(const OptionRef&) const = default;
};

enum class FeatureType { Document, Job, Printer };

struct Option {
  std::string keyword;
  DisplayName name;
  int32_t optionId = 0;  // the public id of a paper (DMPAPER), bin (DMBIN) or media type (DMMEDIA); 0 none
  std::optional<Pair> pageDimensions;
  std::optional<Pair> printableArea;
  std::optional<Pair> printableOrigin;
  std::optional<Pair> dpi;
  std::optional<Pair> minSize;  // the custom paper size's limits
  std::optional<Pair> maxSize;
  uint32_t helpIndex = 0;
  int installSwitch = -1;  // the feature that installs this option, -1 when always present
};

struct Feature {
  std::string keyword;
  DisplayName name;
  FeatureType type = FeatureType::Document;
  int defaultOption = 0;
  bool concealed = false;    // *ConcealFromUI?: no item in any tree
  bool synthesized = false;  // the Installed/NotInstalled feature of an installable feature or option
  int installSwitch = -1;    // the feature that installs this feature, -1 when always present
  uint8_t dmPubId = 0;       // DMPUB_* of a standard feature, 0 for the others
  uint32_t helpIndex = 0;
  int32_t conflictPriority = 0;
  std::vector<Option> options;

  // Index of the option with that keyword (compared without regard to case), or -1.
  int FindOption(std::string_view keyword) const;
  bool IsPrinterSticky() const { return type == FeatureType::Printer; }
};

// Options that cannot all be selected at once (two or more, from distinct features).
struct Combination {
  std::vector<OptionRef> members;
  bool installable = false;  // from *InvalidInstallableCombination
};

struct PrinterDescription {
  std::string gpdFileName;
  std::u16string modelName;
  std::u16string helpFile;
  Pair masterUnits{600, 600};
  int32_t maxCopies = 1;
  int32_t printRate = 0;      // *PrintRate, in the unit *PrintRateUnit names
  std::string printRateUnit;  // PPM, CPS, LPM or IPM; empty when not given
  // *FontFormat: the format of the soft fonts the printer takes (HPPCL, HPPCL_OUTLINE, ...);
  // empty for a printer that takes none. The device tree then offers the font installer.
  std::string fontFormat;
  std::vector<Feature> features;
  // Pairs of options that exclude each other; each pair once, the lower feature first.
  std::vector<std::pair<OptionRef, OptionRef>> constraints;
  std::vector<Combination> combinations;

  // Index of the feature with that keyword (compared without regard to case), or -1.
  int FindFeature(std::string_view keyword) const;
  const Feature* Find(std::string_view keyword) const;
};

// The synthesized options of an installable feature or option.
inline constexpr int kNotInstalled = 0;
inline constexpr int kInstalled = 1;

// Texts of the core driver's own resource ids that descriptions use in *rcNameID; null
// for an id it does not hold.
const char16_t* CoreString(uint16_t id);
inline constexpr uint16_t kCoreStringAutoSelect = 10000;
inline constexpr uint16_t kCoreStringNotInstalled = 10001;
inline constexpr uint16_t kCoreStringInstalled = 10002;

// ASCII comparison without regard to case, as keywords are compared.
bool KeywordEquals(std::string_view a, std::string_view b);

}  // namespace kv::printcore
