/*
 * Ties one printer description to its constraint index, its current settings and the option trees
 * opened on it. The Create and Load functions all end in a driver held by a shared_ptr, which
 * OpenTree needs because it passes on shared_from_this. Trees are listed through Attach and
 * Detach, and the last one listed is the active tree.
 */
#include "printcore/core_driver.h"

#include <algorithm>

#include "platform/lasterror.h"
#include "printcore/description_cache.h"
#include "printcore/gpd_parser.h"

namespace kv::printcore {

// The driver's own user-interface object: settings are answered, items are not its to change.
class CoreDriver::Host : public UIObjectHost {
 public:
  // The host is owned by the driver it refers to, so the plain reference does not outlive its
  // target.
  explicit Host(CoreDriver& driver) : driver_(driver) {}
  BOOL GetDriverSetting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD optionsReturned) override {
    return AnswerDriverSetting(driver_.description(), driver_.settings(), feature, output, size, needed,
                               optionsReturned);
  }
  BOOL UpdateUISetting(PVOID, DWORD, DWORD) override {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }

 private:
  CoreDriver& driver_;
};

// The index and the settings are built from *description_, and members are initialised in
// declaration order, so description_ must stay declared ahead of them.
CoreDriver::CoreDriver(std::shared_ptr<const PrinterDescription> description)
    : description_(std::move(description)),
      constraints_(*description_),
      settings_(*description_),
      host_(std::make_unique<Host>(*this)) {}

// Defined here because destroying the host needs the complete Host class, which only this source
// file has.
CoreDriver::~CoreDriver() = default;

std::shared_ptr<CoreDriver> CoreDriver::Create(PrinterDescription description) {
  return Create(std::make_shared<const PrinterDescription>(std::move(description)));
}

std::shared_ptr<CoreDriver> CoreDriver::Create(std::shared_ptr<const PrinterDescription> description) {
  return std::shared_ptr<CoreDriver>(new CoreDriver(std::move(description)));
}

std::shared_ptr<CoreDriver> CoreDriver::LoadDataFile(std::u16string_view dataFile) {
  return Create(LoadDescription(dataFile));
}

std::shared_ptr<CoreDriver> CoreDriver::Load(const std::filesystem::path& descriptionFile) {
  return LoadDataFile(descriptionFile.u16string());
}

POEMUIOBJ CoreDriver::uiObject() { return host_->uiObject(); }

std::unique_ptr<OptionTree> CoreDriver::OpenTree(TreeKind kind, const TreeOptions& options) {
  return OpenTree(kind, options, settings_);
}

std::unique_ptr<OptionTree> CoreDriver::OpenTree(TreeKind kind, const TreeOptions& options, const Settings& selections) {
  return std::make_unique<OptionTree>(shared_from_this(), kind, options, selections);
}

OptionTree* CoreDriver::ActiveTree() const { return trees_.empty() ? nullptr : trees_.back(); }

void CoreDriver::Attach(OptionTree* tree) { trees_.push_back(tree); }

// Removes the tree wherever it stands, so trees may close in any order. The latest of those left
// becomes active.
void CoreDriver::Detach(OptionTree* tree) { trees_.erase(std::remove(trees_.begin(), trees_.end(), tree), trees_.end()); }

void CoreDriver::PrinterSettingsChanged() {
  if (observer_) observer_();
}

}  // namespace kv::printcore
