#include "rules/xml_rule_engine.h"

#include "core/resource_strings.h"
#include "rules/xml_node_text.h"

CXmlRuleEngine::CXmlRuleEngine() = default;

CXmlRuleEngine::~CXmlRuleEngine() = default;

int CXmlRuleEngine::LoadDescriptionString(DWORD id, LPWSTR buffer, int cchBuffer) {
  if (!buffer || cchBuffer <= 0) return 0;
  buffer[0] = 0;
  // Without the resource module there is no string: the process image is no source of
  // the description's texts.
  if (!m_Utility.m_hResourceModule) return 0;
  return LoadStringByLanguage(m_Utility.m_hResourceModule, id, buffer, cchBuffer);
}

XmlFind CXmlRuleEngine::ReadDisplayName(IXMLDOMNode* pNode, LPWSTR buffer, size_t cchBuffer) {
  CXmlText text;
  if (SelectXmlChildText(pNode, u"resource_id", &text) == XmlFind::Found) {
    WCHAR loaded[256] = {};
    if (LoadDescriptionString(static_cast<DWORD>(XmlInteger(text.c_str())), loaded, 256) > 0) {
      CopyTextCut(buffer, cchBuffer, loaded);
      return XmlFind::Found;
    }
  }
  XmlFind found = SelectXmlChildText(pNode, u"name", &text);
  if (found == XmlFind::Found) CopyTextCut(buffer, cchBuffer, text.c_str());
  return found;
}
