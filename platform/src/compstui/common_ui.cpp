// CommonPropertySheetUIW and the functions of pfnComPropSheet: the handle tree of a
// sheet, its callers' reasons, and the one property sheet of all its pages.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "compstui_internal.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "propsheet/propsheet_internal.h"

namespace kv::cpsui {
namespace {

// Runs a property sheet whose pages come from callback functions. CommonPropertySheetUIW makes a
// root caller node and tells it INIT; during that call the function adds pages, groups, option
// trees or further callers through ComPropSheet, and each becomes a node with a handle in one
// process-wide table. The pages, collected depth first, then go to PropertySheetW, and while the
// sheet is up Attach and Free pass later changes on to its window. Results climb from caller to
// caller in SetResult. At the end Destroy has to tell the callers before Free releases pages and
// modules, and Forget drops the handles last.
struct Handles {
  std::mutex mu;
  std::map<HANDLE, Node*> live;
  // Raised by 0x10 before each use, so the first handle is 0x5C000010. It is not wound back when
  // nodes go, so a stale handle finds nothing instead of a newer node.
  uintptr_t next = 0x5C000000;
};

// Allocated once and never deleted, so the table can still be used while static objects are being
// torn down.
Handles& H() {
  static auto* handles = new Handles;
  return *handles;
}

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);

// The handle is in the table before the node has a parent. Whoever drops the node without
// attaching it must call Forget first, as OptionTreeNode does when its page fails, or the table
// keeps a dangling pointer.
std::unique_ptr<Node> NewNode(Session& s, Node::Kind kind) {
  auto n = std::make_unique<Node>();
  n->kind = kind;
  n->session = &s;
  Handles& h = H();
  std::lock_guard lock(h.mu);
  h.next += 0x10;
  n->handle = reinterpret_cast<HANDLE>(h.next);
  h.live[n->handle] = n.get();
  return n;
}

// Takes the handles of the whole subtree out of the table. The recursion comes before the lock
// because each level locks the same mutex, which is not recursive.
void Forget(Node& n) {
  for (auto& c : n.children) Forget(*c);
  Handles& h = H();
  std::lock_guard lock(h.mu);
  h.live.erase(n.handle);
}

// The record handed over is the node's own, so what a function stores in it, such as its Result,
// is still there on the next call. The node must have a function: callers of Call check pfn where
// it may be null.
LONG Call(Node& n, WORD reason, LPARAM lparam) {
  n.info.Reason = reason;
  return n.pfn(&n.info, lparam);
}

// The pages below a node in sheet order.
void Pages(Node& n, std::vector<Node*>& out) {
  // Children are walked in vector order and depth first, so a group's pages stay together at the
  // group's place among its siblings. A page counts whether or not the sheet has it yet.
  if (n.kind == Node::Kind::kPage) out.push_back(&n);
  for (auto& c : n.children) Pages(*c, out);
}

// The first option-tree page in sheet order at or below the node, or null when there is none.
Node* FirstTreePage(Node& n) {
  std::vector<Node*> pages;
  Pages(n, pages);
  for (Node* p : pages)
    if (p->tree_page) return p;
  return nullptr;
}

// DESTROY to every caller below and at the node, the innermost first.
void Destroy(Node& n, LPARAM applied) {
  for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) Destroy(**it, applied);
  if (n.kind == Node::Kind::kCaller && n.pfn) {
    Call(n, PROPSHEETUI_REASON_DESTROY, applied);
    // Clearing the function keeps a second Destroy from telling it again, and makes SetResult pass
    // over this caller from now on.
    n.pfn = nullptr;
  }
}

// Frees a subtree that has been told DESTROY: pages the sheet does not have are destroyed
// here, the others went with the sheet (or go now when it is still up).
void Free(Node& n) {
  for (auto& c : n.children) Free(*c);
  if (n.kind == Node::Kind::kPage && n.page) {
    // A page in a sheet that is still up has to be taken out of it. When the sheet is gone it has
    // already released the page, so only the pointer is cleared below.
    if (n.in_sheet && n.session->sheet && IsWindow(n.session->sheet))
      PropSheet_RemovePage(n.session->sheet, 0, n.page);
    else if (!n.in_sheet)
      DestroyPropertySheetPage(n.page);
    n.page = nullptr;
  }
  // The module may hold the code of the node's function, so it can be let go only after DESTROY
  // has been delivered.
  if (n.module) {
    FreeLibrary(n.module);
    n.module = nullptr;
  }
  // The chosen start page must not outlive its node, since CommonPropertySheetUIW compares it with
  // the pages later.
  if (n.session->start == &n) n.session->start = nullptr;
}

// Puts a new node below `parent` at `at` (its position among the children); when the
// sheet is up its pages join the sheet where they belong.
Node* Attach(Node& parent, std::unique_ptr<Node> child, size_t at) {
  // A position past the end means the end: 99 among 3 children becomes 3.
  at = std::min(at, parent.children.size());
  child->parent = &parent;
  Node* n = child.get();
  parent.children.insert(parent.children.begin() + static_cast<long>(at), std::move(child));
  Session& s = *n->session;
  if (s.sheet && IsWindow(s.sheet)) {
    std::vector<Node*> all;
    Pages(*s.root, all);
    // Counts the pages the sheet already has ahead of the current one, which is the sheet position
    // for a new page. With A and B in the sheet and N attached between them, A raises it to 1 and
    // N is inserted at 1.
    int index = 0;
    for (Node* p : all) {
      // A page the sheet refuses keeps in_sheet false, so it does not shift the positions after
      // it, and Free destroys it itself.
      if (!p->in_sheet && p->page && PropSheet_InsertPage(s.sheet, index, p->page)) p->in_sheet = true;
      if (p->in_sheet) ++index;
    }
  }
  return n;
}

// Expects Destroy to have run on the subtree. Free and Forget still need the node, so the erase
// that deletes it comes last, and `n` dangles afterwards. The root has no parent and is left
// alone; CommonPropertySheetUIW ends it.
void Remove(Node& n) {
  Node* parent = n.parent;
  if (!parent) return;
  Free(n);
  Forget(n);
  auto& kids = parent->children;
  kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const std::unique_ptr<Node>& c) { return c.get() == &n; }),
             kids.end());
}

// The node takes over the page: from here either the sheet or Free releases it.
std::unique_ptr<Node> PageNode(Session& s, HPROPSHEETPAGE page) {
  auto n = NewNode(s, Node::Kind::kPage);
  n->page = page;
  return n;
}

// Null in, null out. The page is made from the caller's record unchanged when no context was set,
// when the record names its own, or when it is too short to have the hActCtx field.
HPROPSHEETPAGE MakePage(Session& s, const PROPSHEETPAGEW* psp) {
  if (!psp) return nullptr;
  if (!s.fusion || (psp->dwFlags & PSP_USEFUSIONCONTEXT) || psp->dwSize < PROPSHEETPAGEW_V3_SIZE)
    return CreatePropertySheetPageW(psp);
  // Pages take the caller's context when they name none.
  std::vector<uint8_t> copy(reinterpret_cast<const uint8_t*>(psp), reinterpret_cast<const uint8_t*>(psp) + psp->dwSize);
  // The change is made in a copy because the caller's record is const. The copy is dwSize bytes
  // long, so fields beyond the structure known here are kept too.
  auto* p = reinterpret_cast<PROPSHEETPAGEW*>(copy.data());
  p->dwFlags |= PSP_USEFUSIONCONTEXT;
  p->hActCtx = s.fusion;
  return CreatePropertySheetPageW(p);
}

// A COMPROPSHEETUI's node with its tree page; null with the reason in `error`.
std::unique_ptr<Node> OptionTreeNode(Session& s, const COMPROPSHEETUI* cps, LONG& error) {
  // The checks run in a fixed order and the first failure decides the error: a record with neither
  // instance nor items reports the missing instance. No node exists yet, so returning needs no
  // cleanup.
  if (!cps || cps->cbSize < sizeof(COMPROPSHEETUI)) {
    error = ERR_CPSUI_INVALID_PDATA;
    return nullptr;
  }
  if (!cps->hInstCaller) {
    error = ERR_CPSUI_NULL_HINST;
    return nullptr;
  }
  if (!cps->pOptItem) {
    error = ERR_CPSUI_NULL_POPTITEM;
    return nullptr;
  }
  if (cps->cOptItem == 0) {
    error = ERR_CPSUI_ZERO_OPTITEM;
    return nullptr;
  }
  std::u16string title;
  // pDlgPage may hold one of the predefined CPSUI_PDLGPAGE values in place of an address, so it is
  // compared as a number before anything reads through it.
  const auto set = reinterpret_cast<ULONG_PTR>(cps->pDlgPage);
  if (set == reinterpret_cast<ULONG_PTR>(CPSUI_PDLGPAGE_PRINTERPROP)) {
    title = u"Device Settings";
  } else if (set == reinterpret_cast<ULONG_PTR>(CPSUI_PDLGPAGE_DOCPROP) ||
             set == reinterpret_cast<ULONG_PTR>(CPSUI_PDLGPAGE_ADVDOCPROP)) {
    title = u"Advanced";
  } else if (set == reinterpret_cast<ULONG_PTR>(CPSUI_PDLGPAGE_TREEVIEWONLY)) {
    // The caller's name becomes the tab title; a missing or empty one falls back to the general
    // title.
    title = ItemText(*cps, cps->pCallerName);
    if (title.empty()) title = u"Advanced";
  } else {
    // Pages of the caller's own: only the tree page is the common interface's to make.
    if (!cps->pDlgPage || cps->cDlgPage == 0) {
      error = ERR_CPSUI_INVALID_PDLGPAGE;
      return nullptr;
    }
    int trees = 0;
    for (WORD i = 0; i < cps->cDlgPage; ++i) {
      const DLGPAGE& d = cps->pDlgPage[i];
      if (d.cbSize < sizeof(DLGPAGE)) {
        error = ERR_CPSUI_INVALID_DLGPAGE_CBSIZE;
        return nullptr;
      }
      // With other templates refused here and a second tree page refused below, an array that
      // passes has exactly one entry, and the title is that entry's.
      if (d.DlgTemplateID != DP_STD_TREEVIEWPAGE) {
        error = ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED;
        return nullptr;
      }
      if (++trees > 1) {
        error = ERR_CPSUI_MORE_THAN_ONE_TVPAGE;
        return nullptr;
      }
      title = ItemText(*cps, d.pTabName);
    }
    if (title.empty()) title = u"Advanced";
  }

  auto group = NewNode(s, Node::Kind::kOptionTree);
  // A shallow copy: the OPTITEMs and strings it points to remain the caller's, are read and
  // changed in place by the tree page, and have to stay valid as long as the node does.
  group->cps = *cps;
  group->tree = std::make_unique<TreePage>();
  group->tree->group = group.get();
  group->tree->title = title;
  // The first item flagged as initial becomes the current one; without any, current stays 0.
  for (WORD i = 0; i < cps->cOptItem; ++i)
    if (cps->pOptItem[i].Flags & OPTIF_INITIAL_TVITEM) {
      group->tree->current = i;
      break;
    }
  PROPSHEETPAGEW psp{};
  psp.dwSize = sizeof(psp);
  psp.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
  psp.hInstance = cps->hInstCaller;
  psp.pResource = TreePageTemplate();
  psp.pszTitle = group->tree->title.c_str();
  psp.pfnDlgProc = TreePageProc;
  // The page procedure gets this raw pointer at WM_INITDIALOG. The TreePage has its own allocation
  // owned by the group node, so its address holds when the node's pointer is moved into the tree.
  psp.lParam = reinterpret_cast<LPARAM>(group->tree.get());
  HPROPSHEETPAGE page = MakePage(s, &psp);
  if (!page) {
    // NewNode has already registered the group, so its handle must go before the unique_ptr
    // deletes it.
    Forget(*group);
    error = ERR_CPSUI_CREATEPROPPAGE_FAILED;
    return nullptr;
  }
  kv::psh::MarkTreePage(page);
  auto child = PageNode(s, page);
  child->tree_page = true;
  // Linked by hand and not through Attach, as the group is not below the root yet. When the group
  // itself is attached, Attach finds this page and puts it into a sheet that is up.
  child->parent = group.get();
  group->children.push_back(std::move(child));
  return group;
}

// A caller's node, told INIT; null when it answered that it adds nothing.
Node* AddCaller(Node& parent, size_t at, PFNPROPSHEETUI pfn, LPARAM lparam, HMODULE module) {
  // Without a function there is nothing to call, and no node is made.
  if (!pfn) return nullptr;
  Session& s = *parent.session;
  auto n = NewNode(s, Node::Kind::kCaller);
  n->pfn = pfn;
  n->module = module;
  n->info.cbSize = sizeof(PROPSHEETUI_INFO);
  n->info.Version = PROPSHEETUI_INFO_VERSION;
  n->info.Flags = PSUIINFO_UNICODE;
  n->info.hComPropSheet = n->handle;
  n->info.pfnComPropSheet = ComPropSheet;
  n->info.lParamInit = lparam;
  // Attached before INIT, because the function may use its handle during that very call to add
  // pages and nested callers below itself.
  Node* node = Attach(parent, std::move(n), at);
  if (Call(*node, PROPSHEETUI_REASON_INIT, lparam) <= 0) {
    // A refusing function is still told DESTROY, after any callers it had added, and then whatever
    // it put below its node is removed with it.
    Destroy(*node, 0);
    Remove(*node);
    return nullptr;
  }
  return node;
}

// Only callers and groups take children from outside. An option tree has just the page made for
// it, and a page has none.
bool Holds(const Node& n) { return n.kind == Node::Kind::kCaller || n.kind == Node::Kind::kGroup; }

// What `where` means depends on the mode: a sibling's handle for BEFORE and AFTER, a plain number
// for INDEX, and nothing for the two child modes. The result is the new node's handle, or 0 with
// nothing left in the tree.
LONG_PTR Insert(Node& self, HANDLE where, const INSERTPSUIPAGE_INFO* info) {
  if (!info || info->cbSize < sizeof(INSERTPSUIPAGE_INFO)) return 0;
  Node* parent = &self;
  size_t at = self.children.size();
  switch (info->Mode) {
    case INSPSUIPAGE_MODE_BEFORE:
    case INSPSUIPAGE_MODE_AFTER: {
      Node* sibling = FindNode(where);
      // The root cannot be a sibling, as it has no parent, and a handle from another sheet is
      // refused so that trees do not mix.
      if (!sibling || !sibling->parent || sibling->session != self.session) return 0;
      parent = sibling->parent;
      auto& kids = parent->children;
      at = static_cast<size_t>(std::find_if(kids.begin(), kids.end(),
                                            [&](const std::unique_ptr<Node>& c) { return c.get() == sibling; }) -
                               kids.begin());
      // With the sibling at position 1, BEFORE inserts at 1 and AFTER at 2.
      if (info->Mode == INSPSUIPAGE_MODE_AFTER) ++at;
      break;
    }
    case INSPSUIPAGE_MODE_FIRST_CHILD:
      at = 0;
      break;
    case INSPSUIPAGE_MODE_LAST_CHILD:
      break;
    case INSPSUIPAGE_MODE_INDEX:
      at = reinterpret_cast<ULONG_PTR>(where);
      break;
    default:
      return 0;
  }
  // Tested after the mode because the parent may have changed: next to an option tree's own page
  // it would be the option tree, which takes no children.
  if (!Holds(*parent)) return 0;
  Session& s = *self.session;
  switch (info->Type) {
    case PSUIPAGEINSERT_GROUP_PARENT:
      return reinterpret_cast<LONG_PTR>(Attach(*parent, NewNode(s, Node::Kind::kGroup), at)->handle);
    case PSUIPAGEINSERT_PCOMPROPSHEETUI: {
      // The error code has no way out through this function, so a bad record shows only as 0.
      LONG error = 0;
      auto n = OptionTreeNode(s, reinterpret_cast<const COMPROPSHEETUI*>(info->dwData1), error);
      return n ? reinterpret_cast<LONG_PTR>(Attach(*parent, std::move(n), at)->handle) : 0;
    }
    case PSUIPAGEINSERT_PFNPROPSHEETUI: {
      Node* n = AddCaller(*parent, at, reinterpret_cast<PFNPROPSHEETUI>(info->dwData1),
                          static_cast<LPARAM>(info->dwData2), nullptr);
      return n ? reinterpret_cast<LONG_PTR>(n->handle) : 0;
    }
    case PSUIPAGEINSERT_PROPSHEETPAGE: {
      HPROPSHEETPAGE page = MakePage(s, reinterpret_cast<const PROPSHEETPAGEW*>(info->dwData1));
      return page ? reinterpret_cast<LONG_PTR>(Attach(*parent, PageNode(s, page), at)->handle) : 0;
    }
    case PSUIPAGEINSERT_HPROPSHEETPAGE: {
      auto page = reinterpret_cast<HPROPSHEETPAGE>(info->dwData1);
      // A handle that is not a known page is turned away before a node could take charge of it.
      if (!kv::psh::FindPage(page)) return 0;
      return reinterpret_cast<LONG_PTR>(Attach(*parent, PageNode(s, page), at)->handle);
    }
    case PSUIPAGEINSERT_DLL: {
      auto name = reinterpret_cast<LPCWSTR>(info->dwData1);
      // The function's name is narrow although the library's is wide, since GetProcAddress takes
      // only narrow names.
      auto entry = reinterpret_cast<LPCSTR>(info->dwData2);
      if (!name || !entry) return 0;
      HMODULE module = LoadLibraryW(name);
      if (!module) return 0;
      auto pfn = reinterpret_cast<PFNPROPSHEETUI>(GetProcAddress(module, entry));
      if (!pfn) {
        FreeLibrary(module);
        return 0;
      }
      Node* n = AddCaller(*parent, at, pfn, static_cast<LPARAM>(info->dwData3), module);
      if (!n) FreeLibrary(module);
      return n ? reinterpret_cast<LONG_PTR>(n->handle) : 0;
    }
    default:
      return 0;
  }
}

LONG_PTR CALLBACK ComPropSheet(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  // The handle tells who is calling: additions go below this node, and it is the default for
  // functions that name a node in lParam1.
  Node* self = FindNode(hComPropSheet);
  if (!self) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Session& s = *self->session;
  // The node a function names in lParam1, hComPropSheet when 0; only nodes of this sheet.
  auto named = [&](LPARAM h) -> Node* {
    if (h == 0) return self;
    Node* n = FindNode(reinterpret_cast<HANDLE>(h));
    return n && n->session == &s ? n : nullptr;
  };
  switch (function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
      auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      if (!Holds(*self) || !kv::psh::FindPage(page)) return 0;
      return reinterpret_cast<LONG_PTR>(Attach(*self, PageNode(s, page), self->children.size())->handle);
    }
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      // Asked before the page is made, so that no page is created that could not be attached.
      if (!Holds(*self)) return 0;
      HPROPSHEETPAGE page = MakePage(s, reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
      return page ? reinterpret_cast<LONG_PTR>(Attach(*self, PageNode(s, page), self->children.size())->handle) : 0;
    }
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
      auto* result = reinterpret_cast<LONG*>(lParam2);
      LONG error = 0;
      std::unique_ptr<Node> n = Holds(*self) ? OptionTreeNode(s, reinterpret_cast<const COMPROPSHEETUI*>(lParam1), error)
                                             : nullptr;
      if (!n) {
        // A node that cannot hold children leaves `error` at 0, and the caller then gets the
        // general bad-data code.
        if (result) *result = error ? error : ERR_CPSUI_INVALID_PDATA;
        return 0;
      }
      if (result) *result = 1;
      return reinterpret_cast<LONG_PTR>(Attach(*self, std::move(n), self->children.size())->handle);
    }
    case CPSFUNC_ADD_PFNPROPSHEETUIW: {
      if (!Holds(*self)) return 0;
      Node* n = AddCaller(*self, self->children.size(), reinterpret_cast<PFNPROPSHEETUI>(lParam1), lParam2, nullptr);
      return n ? reinterpret_cast<LONG_PTR>(n->handle) : 0;
    }
    case CPSFUNC_INSERT_PSUIPAGEW:
      return Insert(*self, reinterpret_cast<HANDLE>(lParam1), reinterpret_cast<const INSERTPSUIPAGE_INFO*>(lParam2));
    case CPSFUNC_DELETE_HCOMPROPSHEET: {
      Node* n = named(lParam1);
      // A caller cannot delete itself, by its own handle or by 0, as its function may be the one
      // running now; nor can the root go this way.
      if (!n || !n->parent || n == self) return 0;
      Destroy(*n, 0);
      Remove(*n);
      return 1;
    }
    case CPSFUNC_SET_HSTARTPAGE: {
      Node* target = nullptr;
      // SSP_TVPAGE in lParam1 is a marker and not a handle, so it is kept away from the lookup.
      Node* n = lParam1 == SSP_TVPAGE ? nullptr : named(lParam1);
      if (lParam1 == SSP_TVPAGE || lParam2 == SSP_TVPAGE) {
        if (n) target = FirstTreePage(*n);
        // The tree page may be another caller's: the sheet's first one then.
        if (!target) target = FirstTreePage(*s.root);
      } else if (n) {
        std::vector<Node*> pages;
        Pages(*n, pages);
        // A group, caller or option tree stands for its first page; one without pages changes
        // nothing and gives 0.
        if (!pages.empty()) target = pages.front();
      }
      if (!target) return 0;
      // Remembered for a sheet not yet shown, where it becomes nStartPage. When the sheet is
      // already up, the page is selected right away as well.
      s.start = target;
      if (s.sheet && IsWindow(s.sheet) && target->in_sheet) PropSheet_SetCurSel(s.sheet, target->page, 0);
      return 1;
    }
    case CPSFUNC_GET_PAGECOUNT: {
      Node* n = named(lParam1);
      if (!n) return 0;
      std::vector<Node*> pages;
      Pages(*n, pages);
      return static_cast<LONG_PTR>(pages.size());
    }
    case CPSFUNC_GET_HPSUIPAGES: {
      auto* out = reinterpret_cast<HANDLE*>(lParam1);
      std::vector<Node*> pages;
      Pages(*self, pages);
      // The smaller of the page count and the room offered, with a negative room taken as 0: 5
      // pages and room for 3 write 3 handles and return 3.
      const size_t n = std::min(pages.size(), static_cast<size_t>(std::max<LPARAM>(lParam2, 0)));
      for (size_t i = 0; out && i < n; ++i) out[i] = pages[i]->handle;
      return out ? static_cast<LONG_PTR>(n) : 0;
    }
    case CPSFUNC_SET_RESULT: {
      Node* n = named(lParam1);
      if (!n) return 0;
      SetResult(*n, lParam2);
      return 1;
    }
    case CPSFUNC_SET_PSUIPAGE_TITLEW: {
      Node* n = named(lParam1);
      auto* title = reinterpret_cast<LPCWSTR>(lParam2);
      if (!n || n->kind != Node::Kind::kPage || !title) return 0;
      kv::psh::PageRecord* r = kv::psh::FindPage(n->page);
      if (!r) return 0;
      // Kept in the node because the page record only points at the text; a local copy would be
      // gone when the function returns.
      n->title = title;
      r->psp()->dwFlags |= PSP_USETITLE;
      r->psp()->pszTitle = n->title.c_str();
      return 1;
    }
    case CPSFUNC_SET_PSUIPAGE_ICON: {
      Node* n = named(lParam1);
      return n && n->kind == Node::Kind::kPage ? 1 : 0;
    }
    case CPSFUNC_SET_DATABLOCK: {
      auto* block = reinterpret_cast<const CPSUIDATABLOCK*>(lParam1);
      if (!block || (block->cbData && !block->pbData)) return 0;
      // A block set again under the same id replaces the old bytes. The data is copied, so the
      // caller's buffer is free afterwards, and the blocks are shared by all callers of this
      // sheet.
      s.blocks[static_cast<DWORD>(lParam2)].assign(block->pbData, block->pbData + block->cbData);
      return static_cast<LONG_PTR>(block->cbData);
    }
    case CPSFUNC_QUERY_DATABLOCK: {
      auto* block = reinterpret_cast<CPSUIDATABLOCK*>(lParam1);
      auto it = s.blocks.find(static_cast<DWORD>(lParam2));
      if (!block || it == s.blocks.end()) return 0;
      // Without a buffer the full size is returned, so a caller can ask first and allocate after.
      // With one, at most cbData bytes are copied: 10 stored bytes and room for 4 copy and return
      // 4.
      if (!block->pbData || block->cbData == 0) return static_cast<LONG_PTR>(it->second.size());
      const size_t n = std::min<size_t>(block->cbData, it->second.size());
      std::memcpy(block->pbData, it->second.data(), n);
      return static_cast<LONG_PTR>(n);
    }
    case CPSFUNC_SET_DMPUB_HIDEBITS:
      // The tree pages read these bits each time they work out hidden items, so they also count
      // for items added earlier.
      s.hide_bits = static_cast<DWORD>(lParam1);
      return 1;
    case CPSFUNC_SET_FUSION_CONTEXT:
      // Applies to pages made from now on; those already created keep what they had.
      s.fusion = reinterpret_cast<HANDLE>(lParam1);
      return 1;
    default:
      return ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED;
  }
}

// The sheet about to be shown, for its callback.
thread_local Session* t_showing = nullptr;

// Records the window once the sheet exists. From then on Attach, Free and the start-page function
// act on the live sheet instead of only on the node tree.
int CALLBACK SheetCallback(HWND hwnd, UINT msg, LPARAM) {
  if (msg == PSCB_INITIALIZED && t_showing) t_showing->sheet = hwnd;
  return 0;
}

// The flags are tried in this order and the first match wins. A title of "Printer" with only
// PSUIHDRF_PROPTITLE gives "Printer Properties"; an exact title is never extended.
std::u16string CaptionOf(const PROPSHEETUI_INFO_HEADER& h) {
  std::u16string title = h.pTitle ? std::u16string(h.pTitle) : std::u16string();
  if (h.Flags & PSUIHDRF_EXACT_PTITLE) return title;
  if (h.Flags & PSUIHDRF_DEFTITLE) return title + u" Default Properties";
  if (h.Flags & PSUIHDRF_PROPTITLE) return title + u" Properties";
  return title;
}

}  // namespace

// The lock covers the lookup only. The pointer stays good until the node is removed or its sheet
// ends.
Node* FindNode(HANDLE handle) {
  Handles& h = H();
  std::lock_guard lock(h.mu);
  auto it = h.live.find(handle);
  return it == h.live.end() ? nullptr : it->second;
}

// Starts above the node, so a caller naming itself is not told its own result. Each caller is
// handed the Result that the caller below it left in its record, not the first value: a page sets
// 1, the inner caller stores 5, and the outer one receives 5 from the inner caller's handle.
void SetResult(Node& node, LRESULT result) {
  HANDLE from = node.handle;
  for (Node* p = node.parent; p; p = p->parent) {
    // Groups, option trees and callers already told DESTROY are passed over, and the result goes
    // on unchanged.
    if (p->kind != Node::Kind::kCaller || !p->pfn) continue;
    SETRESULT_INFO info{};
    info.cbSize = sizeof(info);
    info.hSetResult = from;
    info.Result = result;
    Call(*p, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&info));
    from = p->handle;
    result = static_cast<LRESULT>(p->info.Result);
  }
}

}  // namespace kv::cpsui

using namespace kv::cpsui;

LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  if (!pfnPropSheetUI) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  Session s;
  s.owner = hWndOwner;
  s.root = NewNode(s, Node::Kind::kCaller);
  Node& root = *s.root;
  root.pfn = pfnPropSheetUI;
  root.info.cbSize = sizeof(PROPSHEETUI_INFO);
  root.info.Version = PROPSHEETUI_INFO_VERSION;
  root.info.Flags = PSUIINFO_UNICODE;
  root.info.hComPropSheet = root.handle;
  root.info.pfnComPropSheet = ComPropSheet;
  root.info.lParamInit = lParam;
  // The result is read after DESTROY, so a last change by the root's function still counts, and
  // before the nodes are freed. Every way out after the root is made must run this once.
  auto finish = [&](LPARAM applied) {
    Destroy(root, applied);
    if (pResult) *pResult = static_cast<DWORD>(root.info.Result);
    Free(root);
    Forget(root);
  };

  // A refusal ends everything before a sheet is made; pages added during INIT are destroyed by
  // Free.
  if (Call(root, PROPSHEETUI_REASON_INIT, lParam) <= 0) {
    finish(0);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof(header);
  header.hWndParent = hWndOwner;
  if (root.pfn) Call(root, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
  const std::u16string caption = CaptionOf(header);

  std::vector<Node*> pages;
  Pages(root, pages);
  if (pages.empty()) {
    finish(0);
    return ERR_CPSUI_NO_PROPSHEETPAGE;
  }
  std::vector<HPROPSHEETPAGE> handles;
  UINT start = 0;
  for (Node* p : pages) {
    // The start page's place in the array is its number: the third page gives 2. If none was
    // chosen, or its node is gone, the sheet opens on page 0.
    if (p == s.start) start = static_cast<UINT>(handles.size());
    handles.push_back(p->page);
  }
  PROPSHEETHEADERW psh{};
  psh.dwSize = sizeof(psh);
  psh.dwFlags = PSH_USECALLBACK | ((header.Flags & PSUIHDRF_NOAPPLYNOW) ? PSH_NOAPPLYNOW : 0);
  psh.hwndParent = header.hWndParent ? header.hWndParent : hWndOwner;
  psh.hInstance = header.hInst;
  psh.pszCaption = caption.c_str();
  psh.nPages = static_cast<UINT>(handles.size());
  psh.nStartPage = start;
  psh.phpage = handles.data();
  psh.pfnCallback = SheetCallback;
  // Set before the sheet runs because the sheet now releases these pages, even when it fails, and
  // so that Attach does not insert them a second time.
  for (Node* p : pages) p->in_sheet = true;

  // A page may open another common sheet on this thread. The nested call puts the outer session
  // back when it returns.
  Session* outer = t_showing;
  t_showing = &s;
  const INT_PTR shown = PropertySheetW(&psh);
  t_showing = outer;
  // The window is gone, so Free must not send it messages; it only forgets the pages the sheet
  // had.
  s.sheet = nullptr;
  if (shown < 0) {
    // The sheet released every page it was given.
    finish(0);
    return ERR_CPSUI_CREATEPROPPAGE_FAILED;
  }
  // DESTROY carries 1 for any positive answer of the sheet, the reboot and restart codes included,
  // and 0 for a cancel.
  finish(shown > 0 ? 1 : 0);
  switch (shown) {
    case 0:
      return CPSUI_CANCEL;
    case ID_PSREBOOTSYSTEM:
      return CPSUI_REBOOTSYSTEM;
    case ID_PSRESTARTWINDOWS:
      return CPSUI_RESTARTWINDOWS;
    default:
      return CPSUI_OK;
  }
}
