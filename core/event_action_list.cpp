#include "core/event_action_list.h"

#include <iterator>
#include <new>

#include "platform/wstr.h"
#include "rules/xml_node_text.h"

namespace {

constexpr const WCHAR* kEventNames[] = {
    u"PrinterEventInitPre",  u"PrinterEventInitPost", u"PrinterEventDelete",   u"PrinterEventConnect",
    u"PrinterEventRefresh",  u"DocEventStartDocPre",  u"DocEventCreateDCPre",  u"DocEventCreateDCPost",
    u"DocEventStartDocPost", u"DocEventStartPage",    u"DocEventEndPage",      u"DocEventResetDCPre",
    u"DocEventResetDCPost",  u"DocPropSheetInit",     u"DocPropSheetDestroy",  u"DevPropSheetInit",
    u"DevPropSheetDestroy",  u"DriverEventInit",      u"DriverEventDelete",    u"CommonUIProp",
};
static_assert(std::size(kEventNames) == kExtensionEventCount);

constexpr WCHAR kEventsPattern[] = u"//events/event";

bool IsElement(IXMLDOMNode* node) {
  DOMNodeType type{};
  return node && SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT;
}

// The child elements of a node, in document order (comments are not entries).
class ChildElements {
 public:
  explicit ChildElements(IXMLDOMNode* node) {
    if (FAILED(node->get_childNodes(m_list.Out()))) m_list.Reset();
  }
  // The next element with a reference for the caller, or null at the end.
  IXMLDOMNode* Next() {
    if (!m_list) return nullptr;
    for (;;) {
      IXMLDOMNode* child = nullptr;
      if (FAILED(m_list->nextNode(&child)) || !child) return nullptr;
      if (IsElement(child)) return child;
      child->Release();
    }
  }

 private:
  CXmlRef<IXMLDOMNodeList> m_list;
};

// The text of the first child of the element's first child: where a module's name is.
bool ModuleNameOf(IXMLDOMNode* element, WCHAR (&name)[kCchExtensionModuleName + 1]) {
  CXmlRef<IXMLDOMNode> first, inner;
  if (FAILED(element->get_firstChild(first.Out())) || !first) return false;
  if (FAILED(first->get_firstChild(inner.Out())) || !inner) return false;
  CXmlText text;
  if (!GetXmlText(inner.get(), &text) || text.Empty()) return false;
  CopyTextCut(name, std::size(name), text.c_str());
  return true;
}

}  // namespace

LPCWSTR ExtensionEventName(DWORD dwIndex) { return dwIndex < kExtensionEventCount ? kEventNames[dwIndex] : nullptr; }

void InitEventActionHead(EventActionList* pEntry) {
  if (pEntry) pEntry->pFirst = pEntry->pCursor = nullptr;
}

void FreeEventActionHead(EventActionList* pEntry) {
  if (!pEntry) return;
  for (EventActionNode* node = pEntry->pFirst; node;) {
    EventActionNode* next = node->pNext;
    delete node;
    node = next;
  }
  InitEventActionHead(pEntry);
}

BOOL AppendEventAction(EventActionList* pEntry, LPCWSTR pszModule) {
  if (!pEntry || !pszModule || !*pszModule) return FALSE;
  auto* node = new (std::nothrow) EventActionNode{};
  if (!node) return FALSE;
  CopyTextCut(node->szModule, kCchExtensionModuleName + 1, pszModule);
  EventActionNode** tail = &pEntry->pFirst;
  while (*tail) tail = &(*tail)->pNext;
  *tail = node;
  if (!pEntry->pCursor) pEntry->pCursor = pEntry->pFirst;
  return TRUE;
}

CEventActionList::CEventActionList(LPCWSTR pszPath) {
  // A description is not a model file: the loader keeps the document it parsed even when
  // the model's own lists are missing, and the events are selected from it here.
  m_Xml.LoadHelperXml(pszPath);
  if (m_Xml.m_pDocument && !SelectXmlList(m_Xml.m_pDocument, kEventsPattern, &m_pEvents)) m_pEvents = nullptr;
}

CEventActionList::~CEventActionList() {
  if (m_pEvents) m_pEvents->Release();
}

BOOL CEventActionList::BuildEventActionTable(EventActionList** ppTable) {
  if (!ppTable) return FALSE;
  *ppTable = nullptr;
  if (!m_pEvents) return FALSE;
  auto* table = new (std::nothrow) EventActionList[kExtensionEventCount]{};
  if (!table) return FALSE;
  m_pEvents->reset();
  for (;;) {
    CXmlRef<IXMLDOMNode> event;
    if (FAILED(m_pEvents->nextNode(event.Out())) || !event) break;
    CXmlText tag;
    if (!GetXmlName(event.get(), &tag) || kv_wcscmp(tag.c_str(), u"event") != 0) continue;
    ChildElements children(event.get());
    CXmlRef<IXMLDOMNode> first(children.Next());
    CXmlText name;
    if (!first || !GetXmlText(first.get(), &name)) continue;
    // Names are matched exactly: another letter case is another (unknown) event.
    DWORD index = kExtensionEventCount;
    for (DWORD i = 0; i < kExtensionEventCount; ++i)
      if (kv_wcscmp(name.c_str(), kEventNames[i]) == 0) index = i;
    if (index == kExtensionEventCount) continue;
    for (;;) {
      CXmlRef<IXMLDOMNode> child(children.Next());
      WCHAR module[kCchExtensionModuleName + 1];
      if (!child || !ModuleNameOf(child.get(), module) || !AppendEventAction(&table[index], module)) break;
    }
  }
  for (DWORD i = 0; i < kExtensionEventCount; ++i) table[i].pCursor = table[i].pFirst;
  *ppTable = table;
  return TRUE;
}
