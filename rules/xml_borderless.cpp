// Borderless overspray: each entry pairs a borderless paper size with its bordered partner
// and says how far the image runs over each edge of the paper.
#include "platform/wstr.h"
#include "rules/xml_helper.h"
#include "rules/xml_node_text.h"

namespace {

constexpr size_t kPaperChars = 256;

// The value of an overspray element, read as "%f" would; unchanged when the element is
// missing or holds no number.
XmlFind ReadOverspray(IXMLDOMNode* entry, LPCWSTR tag, FLOAT* value) {
  CXmlText text;
  XmlFind found = SelectXmlChildText(entry, tag, &text);
  if (found == XmlFind::Found) {
    WCHAR* end = nullptr;
    FLOAT number = kv_wcstof(text.c_str(), &end);
    if (end != text.c_str()) *value = number;
  }
  return found;
}

}  // namespace

BOOL CHelperXml::ReadBorderlessOverspray(IXMLDOMNode* pEntry, LPWSTR pszBorderless, LPWSTR pszPartner, FLOAT* pLeft,
                                         FLOAT* pRight, FLOAT* pTop, FLOAT* pBottom) {
  if (!pEntry) return FALSE;
  CXmlText text;
  if (SelectXmlChildText(pEntry, u"Borderless_Paper", &text) == XmlFind::Found)
    CopyTextCut(pszBorderless, kPaperChars, text.c_str());
  if (SelectXmlChildText(pEntry, u"Paper", &text) == XmlFind::Found)
    CopyTextCut(pszPartner, kPaperChars, text.c_str());
  else
    pszPartner[0] = 0;
  ReadOverspray(pEntry, u"Overspray_Left", pLeft);
  ReadOverspray(pEntry, u"Overspray_Top", pTop);
  ReadOverspray(pEntry, u"Overspray_Right", pRight);
  return ReadOverspray(pEntry, u"Overspray_Bottom", pBottom) != XmlFind::Failed;
}

BOOL CHelperXml::FindBorderlessOverspray(IXMLDOMNode* pFirst, LPCWSTR pszPaper, LPWSTR pszPartner, FLOAT* pLeft,
                                         FLOAT* pRight, FLOAT* pTop, FLOAT* pBottom) {
  if (!pFirst || !pszPaper || !pszPartner || !pLeft || !pRight || !pTop || !pBottom) return FALSE;
  // An empty keyword would match every entry that names no partner.
  if (!pszPaper[0]) return FALSE;
  // The buffers and values start once for the whole walk, so an entry that lacks a value
  // gives the one of the last earlier entry that had it.
  WCHAR borderless[kPaperChars] = {};
  WCHAR partner[kPaperChars] = {};
  FLOAT left = 0, right = 0, top = 0, bottom = 0;
  pFirst->AddRef();
  CXmlRef<IXMLDOMNode> entry(pFirst);
  while (entry) {
    if (!ReadBorderlessOverspray(entry.get(), borderless, partner, &left, &right, &top, &bottom)) return FALSE;
    bool matched = false;
    if (kv_wcsicmp(borderless, pszPaper) == 0) {
      if (partner[0]) CopyTextCut(pszPartner, kPaperChars, partner);
      matched = true;
    } else if (kv_wcsicmp(partner, pszPaper) == 0) {
      CopyTextCut(pszPartner, kPaperChars, borderless);
      matched = true;
    }
    if (matched) {
      *pLeft = left;
      *pRight = right;
      *pTop = top;
      *pBottom = bottom;
      return TRUE;
    }
    IXMLDOMNode* next = NextXmlElement(entry.get());
    *entry.Out() = next;
  }
  return FALSE;
}
