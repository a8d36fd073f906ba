// What the tree pickers of paper sizes and media types do with the groups of the model
// description. The walk over the groups is the rule engine's; the tree-view control, the
// options the printer offers and the resource strings stay with the caller.
#pragma once
#include "platform/base.h"

class CGroupTreeSink {
 public:
  virtual ~CGroupTreeSink() = default;
  // Inserts a text at level 1 (the root), 2 (below the last level-1 item) or 3 (below the
  // last level-2 item) and answers the new item, 0 when none was inserted.
  virtual ULONG_PTR InsertItem(int level, LPCWSTR text) = 0;
  // Expands an item; makeFirstVisible also scrolls it to the top of the tree.
  virtual void ExpandItem(ULONG_PTR item, BOOL makeFirstVisible) = 0;
  // When the printer offers the option of the feature: TRUE and its display text as a new
  // local-heap string, which the walk frees.
  virtual BOOL OfferedOptionText(LPCWSTR feature, LPCWSTR option, LPWSTR* text) = 0;
};
