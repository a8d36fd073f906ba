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

// ---- Filling a tree-view control -------------------------------------------------------
// The pickers' side of the walks: the tree-view window, the page context (slot 1 the
// feature-UI handler, whose option tree tells what the printer offers) and the printer's
// forms.
struct PageContext;
class CXmlRuleEngine;

// Inserts an item with the text, image 0 and the level as its item data after the last
// inserted item: at the root (level 1), below the last level-1 item (level 2) or below the
// last level-2 item (level 3). For levels 2 and 3 the parent's images become 0. The last
// items are kept for the process, as the pickers fill one tree at a time.
HTREEITEM InsertTreeItem(HWND hTree, LPCWSTR pszText, int level);

// The display text of the feature's option whose keyword matches (without regard to case)
// as a new local-heap string of at most 81 characters. 0 found; 10 no such option or the
// feature has none; 5 no option tree, or the keyword and display lists cannot be had or
// differ in length; 4 out of memory.
DWORD AddOptionTreeItem(PageContext* pContext, LPCWSTR pszFeature, LPCWSTR pszOption, LPWSTR* ppszDisplay);

// TRUE when the printer's forms hold one of that name (without regard to case);
// *pbUserForm tells whether it is a user form. FALSE when the forms cannot be enumerated.
BOOL IsFormDefined(HANDLE hPrinter, LPCWSTR pszName, BOOL* pbUserForm);

// The media-type groups, and the paper-size groups in the unit family of the current
// KVPaperSizeTreeviewPopup option followed by the printer's user forms. Both answer 1.
BOOL FillMediaTypeGroupTree(CXmlRuleEngine& engine, HWND hTree, PageContext* pContext);
BOOL FillPaperSizeGroupTree(CXmlRuleEngine& engine, HWND hTree, PageContext* pContext);
