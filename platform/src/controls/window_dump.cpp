// What a window tree holds, as data and as JSON text.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/utf_convert.h"
#include "controls_internal.h"
#include "platform/host/ui.h"

namespace kv::controls {

namespace {

using nlohmann::ordered_json;

std::string Utf8(std::u16string_view text) { return utf::ToUtf8(text); }

std::string Hex(DWORD value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", value);
  return buffer;
}

ordered_json Rect(const RECT& r) { return ordered_json::array({r.left, r.top, r.right, r.bottom}); }

ordered_json Entry(const host::ControlEntry& e, bool tree) {
  ordered_json j;
  j["text"] = Utf8(e.text);
  if (e.data) j["data"] = e.data;
  if (e.selected) j["selected"] = true;
  if (e.image >= 0) j["image"] = e.image;
  if (e.selected_image >= 0 && e.selected_image != e.image) j["selectedImage"] = e.selected_image;
  if (e.indent) j["indent"] = e.indent;
  if (tree) {
    j["expanded"] = (e.state & TVIS_EXPANDED) != 0;
    if (!e.children.empty()) {
      ordered_json children = ordered_json::array();
      for (const auto& c : e.children) children.push_back(Entry(c, true));
      j["children"] = std::move(children);
    }
  }
  return j;
}

ordered_json ToJson(const host::ControlDump& d) {
  ordered_json j;
  j["id"] = d.id;
  j["class"] = Utf8(d.class_name);
  j["kind"] = d.kind;
  j["text"] = Utf8(d.text);
  j["style"] = Hex(d.style);
  j["exStyle"] = Hex(d.ex_style);
  j["rect"] = Rect(d.rect);
  j["visible"] = d.visible;
  j["enabled"] = d.enabled;
  if (d.focused) j["focused"] = true;
  if (d.check) j["check"] = *d.check;
  if (d.selection) j["selection"] = *d.selection;
  if (!d.selections.empty()) j["selections"] = d.selections;
  const bool listy = d.kind == "list box" || d.kind == "combo box" || d.kind == "extended combo box" ||
                     d.kind == "tree view";
  if (listy) {
    ordered_json items = ordered_json::array();
    for (const auto& e : d.items) items.push_back(Entry(e, d.kind == "tree view"));
    j["items"] = std::move(items);
  }
  if (d.kind == "combo box" || d.kind == "extended combo box") j["dropped"] = d.dropped;
  if (d.range) {
    j["range"] = {{"min", d.range->min}, {"max", d.range->max}, {"pos", d.range->pos}};
    if (d.kind != "up-down") j["range"]["page"] = d.range->page;
    if (d.kind == "trackbar") j["range"]["line"] = d.range->line;
  }
  if (d.kind == "up-down") j["buddy"] = d.buddy_id;
  if (d.limit) {
    j["limit"] = *d.limit;
    j["modified"] = d.modified;
  }
  if (d.kind == "tooltip") {
    j["active"] = d.active;
    ordered_json tools = ordered_json::array();
    for (const auto& t : d.tools) {
      const bool is_window = (t.flags & TTF_IDISHWND) != 0;
      HWND control = is_window ? reinterpret_cast<HWND>(t.id) : nullptr;
      ordered_json tool;
      tool["window"] = t.window ? IdOf(t.window) : 0;
      tool["tool"] = is_window ? ordered_json(IdOf(control)) : ordered_json(t.id);
      tool["flags"] = Hex(t.flags);
      tool["rect"] = Rect(t.rect);
      tool["text"] = Utf8(t.text);
      tools.push_back(std::move(tool));
    }
    j["tools"] = std::move(tools);
  }
  if (!d.children.empty()) {
    ordered_json children = ordered_json::array();
    for (const auto& c : d.children) children.push_back(ToJson(c));
    j["children"] = std::move(children);
  }
  return j;
}

}  // namespace

}  // namespace kv::controls

std::optional<kv::host::ControlDump> kv::host::DumpWindowTree(HWND root) {
  auto info = DescribeWindow(root);
  if (!info) return std::nullopt;
  ControlDump d;
  d.handle = root;
  d.class_name = info->class_name;
  d.id = info->id;
  d.text = info->text;
  d.style = info->style;
  d.ex_style = info->ex_style;
  d.rect = info->rect;
  d.visible = info->visible;
  d.enabled = info->enabled;
  d.focused = GetFocus() == root;
  d.kind = info->class_name == u"#32770" ? "dialog" : "window";
  kv::controls::UserAct(root, kv::controls::kUserDescribe, &d);
  // A combo box's parts are the combo box.
  if (d.kind == "combo box" || d.kind == "extended combo box") return d;
  for (HWND child : ChildWindows(root)) {
    if (auto c = DumpWindowTree(child)) d.children.push_back(std::move(*c));
  }
  return d;
}

std::string kv::host::DumpToJson(const ControlDump& dump, int indent) {
  return kv::controls::ToJson(dump).dump(indent);
}
