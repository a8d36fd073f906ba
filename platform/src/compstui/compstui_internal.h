// The common property-sheet interface inside the platform: the handle tree of a sheet
// (its PFNPROPSHEETUI callers, groups, option trees and pages) and the tree pages.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/compstui.h"
#include "platform/prsht.h"

namespace kv::cpsui {

struct Session;
struct Node;

// The tree page of one COMPROPSHEETUI.
struct TreePage {
  Node* group = nullptr;  // the COMPROPSHEETUI's node
  std::u16string title;
  HWND hwnd = nullptr;
  int current = 0;        // the item the user last worked on
  std::u16string old_text;  // an edit's text before a change, for the callback
  HWND tree = nullptr;      // the tree view that shows the items
};

struct Node {
  enum class Kind { kCaller, kGroup, kOptionTree, kPage };
  Kind kind = Kind::kGroup;
  HANDLE handle = nullptr;
  Session* session = nullptr;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;

  // kCaller: a PFNPROPSHEETUI with its record.
  PFNPROPSHEETUI pfn = nullptr;
  PROPSHEETUI_INFO info{};
  HMODULE module = nullptr;  // loaded for PSUIPAGEINSERT_DLL
  // kOptionTree: the caller's record and its page's state.
  COMPROPSHEETUI cps{};
  std::unique_ptr<TreePage> tree;
  // kPage.
  HPROPSHEETPAGE page = nullptr;
  bool tree_page = false;
  bool in_sheet = false;  // the sheet has it (and releases it)
  std::u16string title;   // CPSFUNC_SET_PSUIPAGE_TITLEW
};

struct Session {
  HWND owner = nullptr;
  std::unique_ptr<Node> root;
  HWND sheet = nullptr;  // while the sheet is up
  Node* start = nullptr;
  std::map<DWORD, std::vector<uint8_t>> blocks;
  DWORD hide_bits = 0;
  HANDLE fusion = nullptr;
};

// The node of a handle, or null.
Node* FindNode(HANDLE handle);

// CPSFUNC_SET_RESULT on a node: each caller above it is told in turn.
void SetResult(Node& node, LRESULT result);

// The tree page's template and procedure (tree_page.cpp).
LPCDLGTEMPLATEW TreePageTemplate();
INT_PTR CALLBACK TreePageProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// An item's text: its own, or the caller's string.
std::u16string ItemText(const COMPROPSHEETUI& cps, LPCWSTR text);

}  // namespace kv::cpsui
