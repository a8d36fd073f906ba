// Readers of single entries of the model description: quick sets, Printing Shortcuts,
// device settings, device-query identifiers, margin-type lists and roll paper.
#include "platform/heap.h"
#include "platform/wstr.h"
#include "rules/xml_node_text.h"
#include "rules/xml_rule_engine.h"

namespace {

// The children of the node that the pattern selects, with their count.
struct ChildList {
  CXmlRef<IXMLDOMNodeList> list;
  LONG length = 0;
  BOOL Select(IXMLDOMNode* node, LPCWSTR pattern) {
    IXMLDOMNodeList* raw = nullptr;
    if (!SelectXmlList(node, pattern, &raw)) return FALSE;
    *list.Out() = raw;
    if (list->get_length(&length) != S_OK || length < 0) length = 0;
    return TRUE;
  }
  BOOL Item(LONG index, IXMLDOMNode** node) {
    *node = nullptr;
    return list->get_item(index, node) == S_OK && *node;
  }
};

// A local-heap cell holding one 32-bit value.
template <class T>
T* NewCell(T value) {
  T* cell = static_cast<T*>(LocalAlloc(LPTR, sizeof(T)));
  if (cell) *cell = value;
  return cell;
}

// The text of every child selected by the pattern, each as a new string of at most
// maxChars characters; empty texts leave their entry null.
BOOL ReadTextList(IXMLDOMNode* node, LPCWSTR pattern, size_t maxChars, LPWSTR** pppszTexts, DWORD* pdwCount) {
  ChildList children;
  if (!children.Select(node, pattern)) return FALSE;
  auto** texts = reinterpret_cast<LPWSTR*>(NewLocalPointerArray(static_cast<size_t>(children.length)));
  if (!texts) return FALSE;
  *pppszTexts = texts;
  *pdwCount = static_cast<DWORD>(children.length);
  for (LONG i = 0; i < children.length; ++i) {
    CXmlRef<IXMLDOMNode> child;
    CXmlText text;
    if (!children.Item(i, child.Out()) || !GetXmlText(child.get(), &text)) return FALSE;
    if (text.Empty()) continue;
    texts[i] = NewLocalText(text.c_str(), maxChars);
    if (!texts[i]) return FALSE;
  }
  return TRUE;
}

// The text of the child as a new string; the output is left as it is when the child is
// missing.
XmlFind ReadChildString(IXMLDOMNode* node, LPCWSTR pattern, LPWSTR* out) {
  CXmlText text;
  XmlFind found = SelectXmlChildText(node, pattern, &text);
  if (found != XmlFind::Found) return found;
  LPWSTR copy = NewLocalText(text.c_str());
  if (!copy) return XmlFind::Failed;
  *out = copy;
  return XmlFind::Found;
}

LONG ChildTruncated(IXMLDOMNode* node, LPCWSTR pattern) {
  CXmlText text;
  if (SelectXmlChildText(node, pattern, &text) != XmlFind::Found) return 0;
  return XmlTruncated(text.c_str());
}

}  // namespace

// ---- Quick sets -------------------------------------------------------------------------

BOOL CXmlRuleEngine::ReadPresetNode(IXMLDOMNode* pNode, LPWSTR pszName, LPWSTR** pppszSettings, DWORD* pdwCount) {
  if (!pNode || !pszName || !pppszSettings || !pdwCount) return FALSE;
  CXmlText name;
  if (SelectXmlChildText(pNode, u"name", &name) != XmlFind::Found) return FALSE;
  if (ReadDisplayName(pNode, pszName, kPresetNameChars) != XmlFind::Found) return FALSE;
  *pppszSettings = nullptr;
  *pdwCount = 0;
  return ReadTextList(pNode, u"setting", kPresetSettingChars - 1, pppszSettings, pdwCount);
}

// ---- Printing Shortcuts -----------------------------------------------------------------

BOOL CXmlRuleEngine::ReadNameAndResourceId(IXMLDOMNode* pNode, LPWSTR pszText) {
  if (!pNode || !pszText) return FALSE;
  return ReadDisplayName(pNode, pszText, kShortcutTextChars) == XmlFind::Found;
}

BOOL CXmlRuleEngine::ReadDocOptionNode(IXMLDOMNode* pNode, LPWSTR pszName, DWORD* pdwPictureId,
                                       DWORD* pdwStringId) {
  if (!pNode || !pszName || !pdwPictureId || !pdwStringId) return FALSE;
  CXmlText text;
  if (SelectXmlChildText(pNode, u"name", &text) == XmlFind::Found)
    CopyTextCut(pszName, kShortcutTextChars, text.c_str());
  else
    pszName[0] = 0;
  *pdwPictureId = static_cast<DWORD>(ChildTruncated(pNode, u"bitmap_id"));
  *pdwStringId = static_cast<DWORD>(ChildTruncated(pNode, u"resource_id"));
  return TRUE;
}

BOOL CXmlRuleEngine::EvaluateDocSettingSwitch(IXMLDOMNode* pNode, LPCWSTR, LPWSTR pszOption) {
  if (!pNode || !pszOption) return FALSE;
  CXmlRef<IXMLDOMNode> choice;
  if (SelectXmlChild(pNode, u"switch", choice.Out()) != XmlFind::Found) return FALSE;
  m_bCapture = 1;
  m_szCaptured[0] = 0;
  EvaluateSwitch(choice.get());
  m_bCapture = 0;
  if (!m_szCaptured[0]) return FALSE;
  CopyTextCut(pszOption, kShortcutTextChars, m_szCaptured);
  return TRUE;
}

BOOL CXmlRuleEngine::ReadDocSettingNode(IXMLDOMNode* pNode, LPWSTR pszName, DWORD* pdwStringId, DWORD* pdwHelpId,
                                        LPWSTR pszSelected, LONG* plSelected, LPWSTR** pppszOptions,
                                        DWORD*** pppdwPictures, LONG* plCount, DWORD*** pppdwStringIds) {
  if (!pNode || !pszName || !pdwStringId || !pdwHelpId || !pszSelected || !plSelected || !pppszOptions ||
      !pppdwPictures || !plCount || !pppdwStringIds)
    return FALSE;
  *plCount = 0;
  *plSelected = 0;
  *pdwStringId = 0;
  *pdwHelpId = 0;
  CXmlText text;
  if (SelectXmlChildText(pNode, u"name", &text) == XmlFind::Found) CopyTextCut(pszName, kShortcutTextChars, text.c_str());
  *pdwStringId = static_cast<DWORD>(ChildTruncated(pNode, u"resource_id"));
  *pdwHelpId = static_cast<DWORD>(ChildTruncated(pNode, u"help_id"));
  if (SelectXmlChildText(pNode, u"select_option", &text) == XmlFind::Found)
    CopyTextCut(pszSelected, kShortcutTextChars, text.c_str());
  else
    EvaluateDocSettingSwitch(pNode, pszName, pszSelected);

  ChildList options;
  if (!options.Select(pNode, u"DocOption")) return TRUE;
  *plCount = options.length;
  const size_t count = static_cast<size_t>(options.length);
  auto** names = reinterpret_cast<LPWSTR*>(NewLocalPointerArray(count));
  if (!names) return FALSE;
  *pppszOptions = names;
  auto** pictures = reinterpret_cast<DWORD**>(NewLocalPointerArray(count));
  if (!pictures) return FALSE;
  *pppdwPictures = pictures;
  auto** strings = reinterpret_cast<DWORD**>(NewLocalPointerArray(count));
  if (!strings) return FALSE;
  *pppdwStringIds = strings;
  for (LONG i = 0; i < options.length; ++i) {
    CXmlRef<IXMLDOMNode> option;
    WCHAR name[kShortcutTextChars] = {};
    DWORD picture = 0, stringId = 0;
    // Every entry gets its cells, so the caller may read all count of them.
    if (options.Item(i, option.Out())) ReadDocOptionNode(option.get(), name, &picture, &stringId);
    names[i] = NewLocalText(name);
    pictures[i] = NewCell(picture);
    strings[i] = NewCell(stringId);
    if (!names[i] || !pictures[i] || !strings[i]) return FALSE;
    if (kv_wcsicmp(name, pszSelected) == 0) *plSelected = i;
  }
  return TRUE;
}

// ---- Tree pickers ---------------------------------------------------------------------

BOOL CXmlRuleEngine::ReadTypeAttribute(IXMLDOMNode* pNode, LPWSTR* ppszType) {
  if (!pNode || !ppszType) return FALSE;
  CXmlRef<IXMLDOMNamedNodeMap> attributes;
  if (pNode->get_attributes(attributes.Out()) != S_OK || !attributes) return FALSE;
  BSTR name = SysAllocString(u"type");
  if (!name) return FALSE;
  CXmlRef<IXMLDOMNode> type;
  HRESULT hr = attributes->getNamedItem(name, type.Out());
  SysFreeString(name);
  CXmlText text;
  if (hr != S_OK || !type || !GetXmlText(type.get(), &text)) return FALSE;
  LPWSTR copy = NewLocalText(text.c_str());
  if (!copy) return FALSE;
  *ppszType = copy;
  return TRUE;
}

// ---- Device settings ------------------------------------------------------------------

BOOL CXmlRuleEngine::ReadSettingList(IXMLDOMNode* pNode, LPWSTR** pppszSettings, DWORD* pdwCount) {
  if (!pNode || !pppszSettings || !pdwCount) return FALSE;
  *pppszSettings = nullptr;
  *pdwCount = 0;
  return ReadTextList(pNode, u"setting", static_cast<size_t>(-1), pppszSettings, pdwCount);
}

// ---- Device-query identifiers ---------------------------------------------------------

BOOL CXmlRuleEngine::ReadPmlDataNode(IXMLDOMNode* pNode, LPWSTR* ppszName, LPWSTR* ppszOid) {
  if (!pNode || !ppszName || !ppszOid) return FALSE;
  ReadChildString(pNode, u"pmlname", ppszName);
  return ReadChildString(pNode, u"oidvalue", ppszOid) == XmlFind::Found;
}

// ---- Margin types -----------------------------------------------------------------------

namespace {

// The texts of the element children after the first one, up to the first without text.
DWORD ReadTextsAfterFirst(IXMLDOMNode* list, LPWSTR** pppszTexts, DWORD* pdwCount) {
  CXmlRef<IXMLDOMNodeList> children;
  LONG length = 0;
  if (list->get_childNodes(children.Out()) != S_OK || !children || children->get_length(&length) != S_OK ||
      length < 0)
    return 0;
  auto** texts = reinterpret_cast<LPWSTR*>(NewLocalPointerArray(static_cast<size_t>(length)));
  if (!texts) return 4;
  *pppszTexts = texts;
  DWORD copied = 0;
  bool first = true;
  for (LONG i = 0; i < length; ++i) {
    CXmlRef<IXMLDOMNode> child;
    DOMNodeType type = NODE_INVALID;
    if (children->get_item(i, child.Out()) != S_OK || !child || child->get_nodeType(&type) != S_OK ||
        type != NODE_ELEMENT)
      continue;
    if (first) {
      first = false;
      continue;
    }
    CXmlText text;
    if (!GetXmlText(child.get(), &text) || text.Empty()) break;
    texts[copied] = NewLocalText(text.c_str());
    if (!texts[copied]) return 4;
    *pdwCount = ++copied;
  }
  return copied ? 1 : 0;
}

}  // namespace

DWORD CXmlRuleEngine::ReadChildTexts(IXMLDOMNode* pFirst, LPWSTR** pppszFirst, LPWSTR** pppszSecond,
                                     DWORD* pdwFirstCount, DWORD* pdwSecondCount) {
  if (!pFirst || !pppszFirst || !pppszSecond || !pdwFirstCount || !pdwSecondCount) return 0;
  *pppszFirst = *pppszSecond = nullptr;
  *pdwFirstCount = *pdwSecondCount = 0;
  CXmlRef<IXMLDOMNode> firstList(NextXmlElement(pFirst));
  if (!firstList) return 0;
  DWORD first = ReadTextsAfterFirst(firstList.get(), pppszFirst, pdwFirstCount);
  if (first == 4) return 4;
  CXmlRef<IXMLDOMNode> secondList(NextXmlElement(firstList.get()));
  DWORD second = secondList ? ReadTextsAfterFirst(secondList.get(), pppszSecond, pdwSecondCount) : 0;
  if (second == 4) return 4;
  return (first == 1 || second == 1) ? 1 : 0;
}

// ---- Roll paper -------------------------------------------------------------------------

BOOL CXmlRuleEngine::ReadBidiOption(IXMLDOMNode* pNode, DWORD* pdwStringId, FLOAT* pfValue) {
  if (!pNode || !pdwStringId || !pfValue) return FALSE;
  *pdwStringId = static_cast<DWORD>(ChildTruncated(pNode, u"resource_id"));
  CXmlText text;
  *pfValue = SelectXmlChildText(pNode, u"bidi_value", &text) == XmlFind::Found ? XmlFloat(text.c_str()) : 0.0f;
  return TRUE;
}

BOOL CXmlRuleEngine::ReadBidiOptionList(IXMLDOMNode* pNode, DWORD*** pppdwStringIds, FLOAT*** pppfValues,
                                        DWORD* pdwCount) {
  if (!pNode || !pppdwStringIds || !pppfValues || !pdwCount) return FALSE;
  *pppdwStringIds = nullptr;
  *pppfValues = nullptr;
  *pdwCount = 0;
  ChildList options;
  if (!options.Select(pNode, u"Option")) return FALSE;
  const size_t count = static_cast<size_t>(options.length);
  auto** ids = reinterpret_cast<DWORD**>(NewLocalPointerArray(count));
  if (!ids) return FALSE;
  *pppdwStringIds = ids;
  auto** values = reinterpret_cast<FLOAT**>(NewLocalPointerArray(count));
  if (!values) return FALSE;
  *pppfValues = values;
  BOOL ok = TRUE;
  LONG i = 0;
  for (; i < options.length; ++i) {
    CXmlRef<IXMLDOMNode> option;
    DWORD id = 0;
    FLOAT value = 0;
    if (options.Item(i, option.Out())) ReadBidiOption(option.get(), &id, &value);
    ids[i] = NewCell(id);
    values[i] = NewCell(value);
    if (!ids[i] || !values[i]) {
      ok = FALSE;
      ++i;
      break;
    }
  }
  *pdwCount = static_cast<DWORD>(i);
  return ok;
}

BOOL CXmlRuleEngine::FindResourceIdByBidiValue(IXMLDOMNode* pNode, FLOAT fValue, DWORD* pdwStringId) {
  if (!pNode || !pdwStringId) return FALSE;
  ChildList options;
  if (!options.Select(pNode, u"Option")) return FALSE;
  for (LONG i = 0; i < options.length; ++i) {
    CXmlRef<IXMLDOMNode> option;
    DWORD id = 0;
    FLOAT value = 0;
    if (!options.Item(i, option.Out()) || !ReadBidiOption(option.get(), &id, &value)) continue;
    if (value != fValue) continue;
    *pdwStringId = id;
    return id != 0;
  }
  return FALSE;
}

BOOL CXmlRuleEngine::ReadRollLimits(IXMLDOMNode* pNode, LPWSTR* ppszMinWidth, LPWSTR* ppszMaxWidth,
                                    LPWSTR* ppszRollWidth, LPWSTR* ppszMinHeight, LPWSTR* ppszMaxHeight) {
  if (!pNode || !ppszMinWidth || !ppszMaxWidth || !ppszRollWidth || !ppszMinHeight || !ppszMaxHeight) return FALSE;
  ReadChildString(pNode, u"MinJobPageWidth", ppszMinWidth);
  ReadChildString(pNode, u"MaxJobPageWidth", ppszMaxWidth);
  ReadChildString(pNode, u"RollRealWidth", ppszRollWidth);
  ReadChildString(pNode, u"MinJobPageHeight", ppszMinHeight);
  return ReadChildString(pNode, u"MaxJobPageHeight", ppszMaxHeight) == XmlFind::Found;
}
