/*
 * Turns live windows into JSON for the dump output. A sheet is described tab by tab, with tree
 * items for a tree page and a nested list of controls for other pages, and then by the children
 * that belong to the sheet itself. A window that is no sheet falls back to its caption and
 * controls. Everything is read at the moment of the call and nothing is kept, so the window must
 * still exist.
 */
#include "sheet_json.h"

#include "platform/host/propsheet.h"
#include "platform/host/ui.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// Most keys are written only when they apply, so a missing "hidden", "disabled" or "range" means
// that the item has none.
nlohmann::ordered_json TreeItemsJson(HWND page) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const kv::host::TreeItemInfo& it : kv::host::DescribeTreePage(page)) {
    nlohmann::ordered_json j;
    j["index"] = it.index;
    j["level"] = it.level;
    j["name"] = Utf8(it.name);
    // An item with a negative type carries no value of its own, so it gets no "type", "value" or
    // "options".
    if (it.type >= 0) {
      j["type"] = it.type;
      j["value"] = Utf8(it.value);
      if (!it.options.empty()) {
        nlohmann::ordered_json options = nlohmann::ordered_json::array();
        for (size_t o = 0; o < it.options.size(); ++o) {
          // An enabled option is a plain string and a disabled one an object, as in ["Off",
          // {"text": "Long edge", "disabled": true}]; readers must accept both. options_disabled
          // is read in step with options and must be as long.
          nlohmann::ordered_json option = Utf8(it.options[o]);
          if (it.options_disabled[o]) option = {{"text", Utf8(it.options[o])}, {"disabled", true}};
          options.push_back(option);
        }
        j["options"] = options;
      }
    }
    if (it.has_range) j["range"] = {it.min, it.max};
    if (!it.unit.empty()) j["unit"] = Utf8(it.unit);
    if (it.hidden) j["hidden"] = true;
    if (it.disabled) j["disabled"] = true;
    if (it.has_check) j["checked"] = it.checked;
    if (it.has_push) j["button"] = Utf8(it.push_title);
    if (it.dm_pub_id) j["dmPubId"] = it.dm_pub_id;
    items.push_back(j);
  }
  return items;
}

}  // namespace

nlohmann::ordered_json ControlsJson(HWND window) {
  nlohmann::ordered_json controls = nlohmann::ordered_json::array();
  for (HWND child : kv::host::ChildWindows(window)) {
    std::optional<kv::host::WindowInfo> info = kv::host::DescribeWindow(child);
    // A child that cannot be described is skipped together with its own children.
    if (!info) continue;
    nlohmann::ordered_json c;
    c["id"] = info->id;
    c["class"] = Utf8(info->class_name);
    c["text"] = Utf8(info->text);
    c["visible"] = info->visible;
    c["enabled"] = info->enabled;
    // Written only when it is not zero, so an unchecked box looks like a control that has no check
    // state.
    if (info->check) c["check"] = info->check;
    c["style"] = info->style;
    nlohmann::ordered_json inner = ControlsJson(child);
    if (!inner.empty()) c["controls"] = inner;
    controls.push_back(c);
  }
  return controls;
}

nlohmann::ordered_json DialogJson(HWND dialog) {
  nlohmann::ordered_json j;
  j["caption"] = Utf8(kv::host::WindowText(dialog));
  j["controls"] = ControlsJson(dialog);
  return j;
}

nlohmann::ordered_json SheetJson(HWND sheet) {
  std::optional<kv::host::SheetInfo> info = kv::host::DescribeSheet(sheet);
  if (!info) return DialogJson(sheet);
  nlohmann::ordered_json j;
  j["caption"] = Utf8(info->caption);
  j["current"] = info->current;
  nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
  for (size_t i = 0; i < info->tabs.size(); ++i) {
    const kv::host::SheetTab& t = info->tabs[i];
    nlohmann::ordered_json tab;
    tab["index"] = i;
    tab["title"] = Utf8(t.title);
    // A tab without a page window has not been created yet; it is listed with its title but
    // without controls or items.
    tab["created"] = t.page != nullptr;
    tab["changed"] = t.changed;
    if (t.tree) {
      tab["tree"] = true;
      if (t.page) tab["items"] = TreeItemsJson(t.page);
    } else if (t.page) {
      tab["controls"] = ControlsJson(t.page);
    }
    tabs.push_back(tab);
  }
  j["tabs"] = tabs;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  for (HWND child : kv::host::ChildWindows(sheet)) {
    std::optional<kv::host::WindowInfo> w = kv::host::DescribeWindow(child);
    // The pages are children of the sheet too. They are left out here, tree pages by their kind
    // and the others by comparison with the tabs, since they were described above. Whatever
    // remains is listed, whatever its class.
    if (!w || kv::host::IsTreePage(child)) continue;
    bool isPage = false;
    for (const kv::host::SheetTab& t : info->tabs) isPage = isPage || t.page == child;
    if (isPage) continue;
    buttons.push_back({{"id", w->id}, {"text", Utf8(w->text)}, {"enabled", w->enabled}});
  }
  j["buttons"] = buttons;
  return j;
}

}  // namespace kvhost
