#include "core/extension_modules.h"

#include <new>

#include "platform/modules.h"

void FreeEventActionTable(EventActionList* pTable) {
  if (!pTable) return;
  for (DWORD i = 0; i < kExtensionEventCount; ++i) {
    EventActionNode* node = pTable[i].pFirst;
    while (node) {
      EventActionNode* next = node->pNext;
      delete node;
      node = next;
    }
    pTable[i].pFirst = pTable[i].pCursor = nullptr;
  }
  delete[] pTable;
}

CExtensionModuleList::CExtensionModuleList() : m_pHead(new Node{}) {
  m_pHead->pNext = m_pHead;
  m_pHead->pPrev = m_pHead;
}

CExtensionModuleList::~CExtensionModuleList() {
  Node* node = m_pHead->pNext;
  while (node != m_pHead) {
    Node* next = node->pNext;
    delete node;
    node = next;
  }
  delete m_pHead;
  m_pHead = nullptr;
  m_cCount = 0;
}

BOOL CExtensionModuleList::Add(HMODULE hModule) {
  Node* node = new (std::nothrow) Node{m_pHead, m_pHead->pPrev, hModule};
  if (!node) return FALSE;
  m_pHead->pPrev->pNext = node;
  m_pHead->pPrev = node;
  ++m_cCount;
  return TRUE;
}

void CExtensionModuleList::FreeExtensionModules() {
  Node* node = m_pHead->pNext;
  while (node != m_pHead) {
    Node* next = node->pNext;
    if (node->hModule) FreeLibrary(node->hModule);
    delete node;
    node = next;
  }
  m_pHead->pNext = m_pHead;
  m_pHead->pPrev = m_pHead;
  m_cCount = 0;
}
