// The host's hands on property sheets: what a sheet holds, and a user's clicks on it.
#include "ui/ui_internal.h"
#include "platform/host/ui.h"
#include "propsheet/propsheet_internal.h"

namespace kv::host {

bool IsPropertySheet(HWND window) { return kv::psh::FindSheet(window) != nullptr; }

HWND SheetOf(HWND window) {
  for (HWND w = window; w; w = GetParent(w))
    if (kv::psh::FindSheet(w)) return w;
  return nullptr;
}

std::optional<SheetInfo> DescribeSheet(HWND sheet) {
  kv::psh::Sheet* s = kv::psh::FindSheet(sheet);
  if (!s) return std::nullopt;
  SheetInfo info;
  info.window = sheet;
  info.caption = WindowText(sheet);
  for (const kv::psh::SheetPage& p : s->pages) {
    SheetTab tab;
    tab.title = kv::psh::PageTitle(p.handle);
    tab.page = p.hwnd;
    tab.changed = p.changed;
    if (kv::psh::PageRecord* r = kv::psh::FindPage(p.handle)) tab.tree = r->tree;
    info.tabs.push_back(std::move(tab));
  }
  info.current = s->current;
  HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
  info.has_apply = apply != nullptr;
  info.apply_enabled = apply && IsWindowEnabled(apply);
  info.ended = s->done;
  info.result = kv::psh::ResultOf(*s);
  return info;
}

bool SelectSheetTab(HWND sheet, int index) {
  kv::psh::Sheet* s = kv::psh::FindSheet(sheet);
  return s && kv::psh::SwitchTo(*s, index);
}

bool SelectSheetTab(HWND sheet, std::u16string_view title) {
  kv::psh::Sheet* s = kv::psh::FindSheet(sheet);
  if (!s) return false;
  // As FindControlByText compares: without "&" and case.
  auto fold = [](std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'&' && !(i + 1 < text.size() && text[i + 1] == u'&')) continue;
      if (text[i] == u'&') ++i;
      out.push_back(text[i]);
    }
    return kv::ui::FoldName(out);
  };
  const std::u16string wanted = fold(title);
  for (size_t i = 0; i < s->pages.size(); ++i)
    if (fold(kv::psh::PageTitle(s->pages[i].handle)) == wanted) return kv::psh::SwitchTo(*s, static_cast<int>(i));
  return false;
}

bool PressSheetButton(HWND sheet, int button) {
  kv::psh::Sheet* s = kv::psh::FindSheet(sheet);
  return s && !s->done && kv::psh::PressButton(*s, button);
}

}  // namespace kv::host
