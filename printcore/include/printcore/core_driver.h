// The core printer driver of one printer: its description, its current settings (the
// printer's own features and the current document's), the option trees of open sheets, the
// log of the plug-in's DrvUpdateUISetting notifications, and the interfaces it publishes to
// the plug-in (IPrintOemDriverUI, IPrintCoreHelper).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "printcore/constraints.h"
#include "printcore/description.h"
#include "printcore/option_tree.h"
#include "printcore/settings.h"
#include "printcore/ui_object.h"

struct IUnknown;

namespace kv::printcore {

// What IPrintCoreHelper::SetOptions reports in its result.
inline constexpr DWORD kSetOptionsNoConflict = 0;        // SETOPTIONS_RESULT_NO_CONFLICT
inline constexpr DWORD kSetOptionsConflictResolved = 1;  // SETOPTIONS_RESULT_CONFLICT_RESOLVED
inline constexpr DWORD kSetOptionsConflictRemained = 2;  // SETOPTIONS_RESULT_CONFLICT_REMAINED

// One DrvUpdateUISetting call as the core driver received it.
struct Notification {
  TreeKind tree = TreeKind::Document;
  int item = -1;          // index among the tree's driver items, -1 for an item not its own
  std::string feature;    // the item's feature keyword; empty for items of no feature
  DWORD previous = 0;     // dwPreviousSelection
  LONG selection = 0;     // the item's Sel when the call came
  DWORD mode = 0;         // dwMode
  DWORD itemFlags = 0;    // the item's Flags when the call came
  BYTE optionFlags = 0;   // the selected option's OPTPARAM.Flags when the call came
  bool accepted = false;  // what the call answered
};

class CoreDriver : public std::enable_shared_from_this<CoreDriver> {
 public:
  static std::shared_ptr<CoreDriver> Create(PrinterDescription description);
  static std::shared_ptr<CoreDriver> Create(std::shared_ptr<const PrinterDescription> description);
  // The description of the printer's data file, a path as the platform's file calls take
  // it, as the process's cache of descriptions has it (GpdError when malformed).
  static std::shared_ptr<CoreDriver> LoadDataFile(std::u16string_view dataFile);
  // The same for a description at a host path (tests).
  static std::shared_ptr<CoreDriver> Load(const std::filesystem::path& descriptionFile);
  ~CoreDriver();
  CoreDriver(const CoreDriver&) = delete;
  CoreDriver& operator=(const CoreDriver&) = delete;

  const PrinterDescription& description() const { return *description_; }
  const ConstraintIndex& constraints() const { return constraints_; }
  // The printer's features and the current document's, as the device modes and printer data
  // that another layer keeps would give them.
  Settings& settings() { return settings_; }

  // The user-interface object for calls made outside an option tree: settings are answered,
  // no item can be changed.
  POEMUIOBJ uiObject();

  // Opens the document or device tree of a sheet, built from the current settings.
  std::unique_ptr<OptionTree> OpenTree(TreeKind kind, const TreeOptions& options = {});
  // The same, starting from those selections instead of the driver's current ones.
  std::unique_ptr<OptionTree> OpenTree(TreeKind kind, const TreeOptions& options, const Settings& selections);
  // The most recently opened tree that is still open, or null.
  OptionTree* ActiveTree() const;

  // The objects published to the plug-in, each with one reference for the caller.
  IUnknown* NewDriverUI();
  IUnknown* NewCoreHelper();

  const std::vector<Notification>& Notifications() const { return notifications_; }
  void ClearNotifications() { notifications_.clear(); }

  // Font substitution table (TrueType font name to device font name).
  std::map<std::u16string, std::u16string>& FontSubstitutions() { return fonts_; }

  // Called whenever the printer's own settings change (a device tree applied, an option set
  // outside any tree, a registry setting upgraded), for the layer that stores them.
  void SetPrinterSettingsObserver(std::function<void()> observer) { observer_ = std::move(observer); }
  void PrinterSettingsChanged();

 private:
  explicit CoreDriver(std::shared_ptr<const PrinterDescription> description);
  friend class OptionTree;
  void Attach(OptionTree* tree);
  void Detach(OptionTree* tree);
  void Record(Notification n) { notifications_.push_back(std::move(n)); }

  class Host;
  std::shared_ptr<const PrinterDescription> description_;
  ConstraintIndex constraints_;
  Settings settings_;
  std::unique_ptr<Host> host_;
  std::vector<OptionTree*> trees_;
  std::vector<Notification> notifications_;
  std::map<std::u16string, std::u16string> fonts_;
  std::function<void()> observer_;
};

}  // namespace kv::printcore
