// Items of list and combo boxes.
#include "item_list.h"

#include <cstring>

namespace kv::controls {

ListItem ItemList::FromParam(LPARAM lparam) const {
  ListItem item;
  if (has_strings) {
    if (lparam) item.text = reinterpret_cast<LPCWSTR>(lparam);
  } else {
    item.data = static_cast<ULONG_PTR>(lparam);
  }
  return item;
}

int ItemList::CompareOwnerDrawn(const ListItem& a, int index_b) const {
  HWND parent = ParentOf(control_);
  if (!parent) return 0;
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = type_;
  cis.CtlID = static_cast<UINT>(IdOf(control_));
  cis.hwndItem = control_;
  cis.itemID1 = static_cast<UINT>(-1);  // not inserted yet
  cis.itemData1 = a.data;
  cis.itemID2 = static_cast<UINT>(index_b);
  cis.itemData2 = items[index_b].data;
  cis.dwLocaleId = locale;
  return static_cast<int>(ui::Send(parent, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

int ItemList::Add(ListItem item) {
  int at = Count();
  if (sorted) {
    // After the items that sort before or with it.
    int low = 0;
    int high = Count();
    while (low < high) {
      const int mid = (low + high) / 2;
      const int order = has_strings ? CompareNoCase(item.text, items[mid].text) : CompareOwnerDrawn(item, mid);
      if (order < 0) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    at = low;
  }
  return Insert(at, std::move(item));
}

int ItemList::Insert(int index, ListItem item) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items.insert(items.begin() + index, std::move(item));
  if (current >= index) ++current;
  if (caret >= index && Count() > 1) ++caret;
  if (anchor >= index && Count() > 1) ++anchor;
  return index;
}

void ItemList::SendDeleteItem(int index, ULONG_PTR data) const {
  HWND parent = ParentOf(control_);
  if (!parent || !data) return;
  DELETEITEMSTRUCT dis{};
  dis.CtlType = type_;
  dis.CtlID = static_cast<UINT>(IdOf(control_));
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = control_;
  dis.itemData = data;
  ui::Send(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

int ItemList::Delete(int index) {
  if (!Valid(index)) return -1;
  const ULONG_PTR data = items[index].data;
  items.erase(items.begin() + index);
  if (current == index) {
    current = -1;
  } else if (current > index) {
    --current;
  }
  if (caret > index || caret >= Count()) caret = caret > 0 ? caret - 1 : 0;
  if (anchor > index || anchor >= Count()) anchor = anchor > 0 ? anchor - 1 : 0;
  if (top >= Count()) top = Count() > 0 ? Count() - 1 : 0;
  SendDeleteItem(index, data);
  return Count();
}

void ItemList::ReleaseAll() {
  std::vector<ListItem> gone;
  gone.swap(items);
  current = -1;
  caret = anchor = top = 0;
  for (size_t i = gone.size(); i-- > 0;) SendDeleteItem(static_cast<int>(i), gone[i].data);
}

void ItemList::Reset() { ReleaseAll(); }

int ItemList::Find(int start, LPARAM lparam, bool exact) const {
  const int n = Count();
  if (n == 0) return -1;
  if (start < -1 || start >= n) start = -1;
  const std::u16string wanted = has_strings && lparam ? std::u16string(reinterpret_cast<LPCWSTR>(lparam)) : u"";
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    const ListItem& item = items[i];
    if (!has_strings) {
      if (item.data == static_cast<ULONG_PTR>(lparam)) return i;
    } else if (exact ? EqualNoCase(item.text, wanted) : StartsWithNoCase(item.text, wanted)) {
      return i;
    }
  }
  return -1;
}

int ItemList::FindText(std::u16string_view text) const {
  if (!has_strings) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (EqualNoCase(items[i].text, text)) return i;
  }
  return -1;
}

LRESULT ItemList::CopyText(int index, LPWSTR buffer) const {
  if (!Valid(index) || !buffer) return -1;
  if (!has_strings) {
    std::memcpy(buffer, &items[index].data, sizeof(ULONG_PTR));
    return sizeof(ULONG_PTR);
  }
  const std::u16string& text = items[index].text;
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<LRESULT>(text.size());
}

LRESULT ItemList::TextLength(int index) const {
  if (!Valid(index)) return -1;
  return has_strings ? static_cast<LRESULT>(items[index].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

}  // namespace kv::controls
