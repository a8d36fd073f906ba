// The event table of the driver extension modules, read from the driver's extension
// description: an XML document whose "//events/event" elements each name one event (the
// text of the first child element) and the modules to call for it (the text below the
// first child of every further child element).
#pragma once
#include "core/extension_modules.h"
#include "rules/xml_helper.h"

// The events in table order; the position is the event's index.
enum ExtensionEvent : DWORD {
  kExtPrinterEventInitPre,
  kExtPrinterEventInitPost,
  kExtPrinterEventDelete,
  kExtPrinterEventConnect,
  kExtPrinterEventRefresh,
  kExtDocEventStartDocPre,
  kExtDocEventCreateDCPre,
  kExtDocEventCreateDCPost,
  kExtDocEventStartDocPost,
  kExtDocEventStartPage,
  kExtDocEventEndPage,
  kExtDocEventResetDCPre,
  kExtDocEventResetDCPost,
  kExtDocPropSheetInit,
  kExtDocPropSheetDestroy,
  kExtDevPropSheetInit,
  kExtDevPropSheetDestroy,
  kExtDriverEventInit,
  kExtDriverEventDelete,
  kExtCommonUIProp,
};
static_assert(kExtCommonUIProp + 1 == kExtensionEventCount);

// The event's name, which is also the name of the module's export; null past the table.
LPCWSTR ExtensionEventName(DWORD dwIndex);

// At most this many characters of a module's name are kept.
inline constexpr DWORD kCchExtensionModuleName = 255;

class CEventActionList {
 public:
  // Loads the description through the model-description loader and selects its event
  // elements; Selected() tells whether that worked.
  explicit CEventActionList(LPCWSTR pszPath);
  ~CEventActionList();
  CEventActionList(const CEventActionList&) = delete;
  CEventActionList& operator=(const CEventActionList&) = delete;

  BOOL Selected() const { return m_pEvents != nullptr; }
  // A new table of kExtensionEventCount lists (free it with FreeEventActionTable); FALSE
  // (and no table) when no events were selected or memory ran out.
  BOOL BuildEventActionTable(EventActionList** ppTable);

 private:
  CHelperXml m_Xml;
  IXMLDOMNodeList* m_pEvents = nullptr;
};

// Appends a module to an entry's list; FALSE for an empty name or when memory ran out.
BOOL AppendEventAction(EventActionList* pEntry, LPCWSTR pszModule);
void InitEventActionHead(EventActionList* pEntry);
void FreeEventActionHead(EventActionList* pEntry);
