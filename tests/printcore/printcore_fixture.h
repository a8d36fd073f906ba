// Helpers shared by the core driver's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"

namespace kv::printcore::testing {

inline std::filesystem::path SampleDescription() {
  return std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6" / "kv4200.gpd";
}

inline std::shared_ptr<CoreDriver> SampleDriver() { return CoreDriver::Load(SampleDescription()); }

inline std::shared_ptr<CoreDriver> DriverFromText(const std::string& text) {
  return CoreDriver::Create(ParseGpdText(text, "test.gpd"));
}

// The feature keyword of a driver item, through its UserData record.
inline const char* ItemKeyword(const OPTITEM& item) {
  auto* ud = reinterpret_cast<const USERDATA*>(item.UserData);
  return ud == nullptr ? nullptr : ud->pKeyWordName;
}

inline std::u16string ItemName(const OPTITEM& item) {
  if (reinterpret_cast<ULONG_PTR>(item.pName) < 0x10000) return u"";
  return item.pName;
}

inline bool Marked(const OPTITEM& item, int option) {
  return (item.pOptType->pOptParam[option].Flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
}

// The current option keyword through the tree's OEMUIPROCS, as the plug-in reads it.
inline std::string Setting(POEMUIOBJ obj, const char* feature) {
  DWORD needed = 0, count = 0;
  if (obj->pOemUIProcs->DrvGetDriverSetting(obj, feature, nullptr, 0, &needed, &count) || needed == 0) return "?";
  std::string buf(needed + 1, '\0');
  if (!obj->pOemUIProcs->DrvGetDriverSetting(obj, feature, buf.data(), needed + 1, &needed, &count)) return "?";
  return std::string(buf.c_str());
}

// Selects an option on an item the way the plug-in's option-item layer does: the overlay
// of the chosen option lifted for the notification and set again afterwards.
inline BOOL SelectLikePlugin(POEMUIOBJ obj, OPTITEM& item, LONG index, DWORD mode = OEMCUIP_DOCPROP) {
  OPTPARAM& op = item.pOptType->pOptParam[index];
  bool overlay = (op.Flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
  if (overlay) op.Flags &= static_cast<BYTE>(~OPTPF_OVERLAY_WARNING_ICON);
  BOOL ok = TRUE;
  if (index != item.Sel) {
    DWORD previous = static_cast<DWORD>(item.Sel);
    item.Sel = index;
    item.Flags |= OPTIF_CHANGED;
    ok = obj->pOemUIProcs->DrvUpdateUISetting(obj, &item, previous, mode);
  }
  if (overlay) op.Flags |= OPTPF_OVERLAY_WARNING_ICON;
  return ok;
}

}  // namespace kv::printcore::testing
