// The driver extension modules' state in the plug-in object: the table of the twenty
// events with the modules to call for each, and the list of modules kept loaded
// between a sheet's initialisation and its end.
#pragma once
#include "platform/base.h"

inline constexpr DWORD kExtensionEventCount = 20;

struct EventActionNode {
  WCHAR szModule[258];  // the module's file name
  EventActionNode* pNext;
};
static_assert(sizeof(EventActionNode::szModule) == 516);

struct EventActionList {
  EventActionNode* pFirst;
  EventActionNode* pCursor;
};

// Frees every node of the table's lists and the table itself (an array of
// kExtensionEventCount lists, allocated with new[]).
void FreeEventActionTable(EventActionList* pTable);

class CExtensionModuleList {
 public:
  struct Node {
    Node* pNext;
    Node* pPrev;
    HMODULE hModule;
  };

  CExtensionModuleList();
  // Unlinks and frees every node and the head node; modules still held stay loaded.
  ~CExtensionModuleList();
  CExtensionModuleList(const CExtensionModuleList&) = delete;
  CExtensionModuleList& operator=(const CExtensionModuleList&) = delete;

  // Appends a module that stays loaded; FALSE when no node can be made.
  BOOL Add(HMODULE hModule);
  DWORD Count() const { return m_cCount; }
  bool IsEmpty() const { return m_cCount == 0; }
  // Unloads the modules and empties the list.
  void FreeExtensionModules();

 private:
  Node* m_pHead;  // its own empty node, linked to itself while the list is empty
  DWORD m_cCount = 0;
};
