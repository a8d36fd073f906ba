// One option tree of a sheet: the document settings or the device settings of a printer as
// OPTITEM records, the parameter block handed to the plug-in's CommonUIProp, and the
// working settings that DrvUpdateUISetting changes. Option items whose choice conflicts with
// the current selections carry the warning overlay (OPTPF_OVERLAY_WARNING_ICON).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compstui.h"
#include "platform/oemdata.h"
#include "printcore/settings.h"
#include "printcore/tree_heap.h"
#include "printcore/ui_object.h"

namespace kv::printcore {

class CoreDriver;

// Also the CommonUIProp mode of the tree.
enum class TreeKind : DWORD { Document = OEMCUIP_DOCPROP, Device = OEMCUIP_PRNPROP };

// What the sheet that opens a tree hands through OEMCUIPPARAM.
struct TreeOptions {
  HANDLE printer = nullptr;
  std::u16string printerName;
  HANDLE pluginModule = nullptr;
  PDEVMODEW publicDevmode = nullptr;
  PVOID pluginDevmode = nullptr;
  DWORD flags = 0;
  // Whether pages can be processed on the host (the print processor spools EMF and the port is
  // not a file); the document tree then offers the advanced printing features.
  bool hostProcessing = true;
};

class OptionTree : public UIObjectHost {
 public:
  // What each driver item stands for: a header, a feature of the description, one of the
  // document values of the core driver's own items, the paper of one tray, or the push
  // button of the device tree that opens the font installer.
  enum class ItemKind { Header, Feature, Value, Tray, SoftFonts };
  struct ItemInfo {
    ItemKind kind;
    int feature = -1;  // Feature: the feature; Tray: the InputBin option
    int32_t DocumentValues::*value = nullptr;  // Value: the value it holds
  };

  // The tree starts from the selections given (of the driver's description).
  OptionTree(std::shared_ptr<CoreDriver> driver, TreeKind kind, const TreeOptions& options, const Settings& selections);
  ~OptionTree() override;

  TreeKind kind() const { return kind_; }
  CoreDriver& driver() { return *driver_; }
  POEMCUIPPARAM param() { return &param_; }
  TreeHeap& heap() { return heap_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }

  // The core driver's items, then the plug-in's, in one array.
  POPTITEM items() { return items_; }
  DWORD driverItemCount() const { return driverCount_; }
  DWORD pluginItemCount() const { return param_.cOEMOptItems; }
  const ItemInfo& info(DWORD index) const { return info_[index]; }
  // The driver item of a feature (keyword compared without regard to case), or null.
  POPTITEM FindItem(std::string_view keyword);
  // The first driver item with that public id, or null.
  POPTITEM FindItemByPubId(BYTE dmPubId);
  // Index of a driver item, or -1 for anything that is not one.
  int IndexOf(const void* item) const;
  // The device tree's font-installer item, null when the printer takes no soft fonts.
  POPTITEM SoftFontsItem();

  // Runs the plug-in's CommonUIProp twice, first to learn how many items it adds, then to let
  // it fill them on this tree's heap (also when it adds none). A failing call leaves the tree
  // without plug-in items.
  using CommonUIPropFn = std::function<HRESULT(DWORD mode, POEMCUIPPARAM param)>;
  HRESULT AddPluginItems(const CommonUIPropFn& commonUIProp);
  // Calls the plug-in's item callback as the property sheet does for a change on the tree;
  // CPSUICB_ACTION_NONE when the plug-in installed none.
  LONG CallPluginCallback(WORD reason, POPTITEM item, LONG oldSel);

  // Marks every driver item's options that the current selections constrain, clears the
  // mark elsewhere; items whose marks changed get OPTIF_CHANGED.
  void RemarkConstraints();
  // Brings the items' selections in line with the settings (after options were set by other
  // means than the items) and marks the items so changed.
  void SyncItemsFromSettings();
  // Hands the tree's settings back to the driver (the sheet was applied).
  void Commit();
  // A change the user made on the sheet to a driver item (its selection, or the extended
  // check box of the copies): taken into the settings, or the item put back to what is in
  // effect when the settings refuse it (then false). False for items that are not the
  // driver's.
  bool TakeSheetChange(POPTITEM item);

  BOOL GetDriverSetting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD optionsReturned) override;
  BOOL UpdateUISetting(PVOID optItem, DWORD previousSelection, DWORD mode) override;

  // Scope of the features this tree edits.
  Scope EditScope() const { return kind_ == TreeKind::Document ? Scope::Document : Scope::Printer; }

 private:
  struct Builder;
  bool TakeItem(int index, LONG sel);
  bool CollateOn() const;

  std::shared_ptr<CoreDriver> driver_;
  TreeKind kind_;
  TreeHeap heap_;
  Settings settings_;
  OEMCUIPPARAM param_{};
  POPTITEM items_ = nullptr;
  DWORD driverCount_ = 0;
  std::vector<ItemInfo> info_;
  int collateFeature_ = -1;
  bool built_ = false;
};

}  // namespace kv::printcore
