// The items of a list box or combo box: texts or item data, sorting, searching and
// the selection, with the owner's messages (WM_COMPAREITEM, WM_DELETEITEM).
#pragma once

#include <string>
#include <vector>

#include "controls_internal.h"

namespace kv::controls {

struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;  // multiple-selection list boxes
  UINT height = 0;        // owner-drawn boxes of variable height
};

class ItemList {
 public:
  // control: the list or combo box; type: ODT_LISTBOX or ODT_COMBOBOX.
  ItemList(HWND control, UINT type) : control_(control), type_(type) {}

  bool has_strings = true;  // else the insertion parameter is the item data
  bool sorted = false;
  std::vector<ListItem> items;
  int current = -1;  // the selection of a single-selection box
  int caret = 0;
  int anchor = 0;
  int top = 0;
  LCID locale = 0x0400;

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  // The item that an add or insert message describes.
  ListItem FromParam(LPARAM lparam) const;
  // LB_ADDSTRING / CB_ADDSTRING: in order when sorted, else at the end. Answers the
  // index.
  int Add(ListItem item);
  // LB_INSERTSTRING / CB_INSERTSTRING: at index (-1 the end), never sorted; -1 when
  // the index is past the end.
  int Insert(int index, ListItem item);
  // Answers the count left, or -1 for a bad index; WM_DELETEITEM for nonzero data.
  int Delete(int index);
  void Reset();
  // WM_DELETEITEM for every item with data (the box is being destroyed).
  void ReleaseAll();

  // From the item after start, wrapping back to start; -1 when nothing matches.
  // Owner-drawn boxes without strings compare the item data.
  int Find(int start, LPARAM lparam, bool exact) const;
  // The whole text without regard to case (for the host's hands).
  int FindText(std::u16string_view text) const;

  // LB_GETTEXT / CB_GETLBTEXT: copies the text (or the item data) into buffer.
  LRESULT CopyText(int index, LPWSTR buffer) const;
  LRESULT TextLength(int index) const;

 private:
  int CompareOwnerDrawn(const ListItem& a, int index_b) const;
  void SendDeleteItem(int index, ULONG_PTR data) const;

  HWND control_;
  UINT type_;
};

}  // namespace kv::controls
