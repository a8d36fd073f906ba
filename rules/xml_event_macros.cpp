// Event macros: the macros that the description lists for an event, evaluated into the
// print-quality state when administrator configuration is applied or exported.
#include "rules/xml_macro_text.h"
#include "rules/xml_rule_engine.h"

BOOL CXmlRuleEngine::RunEventMacros(IXMLDOMNodeList* pEvents, LPCWSTR pszEvent) {
  if (!m_bLoaded || !pEvents || !pszEvent) return FALSE;
  CXmlRef<IXMLDOMNode> event;
  if (!FindXmlNodeByName(pEvents, pszEvent, event.Out())) return FALSE;
  CXmlRef<IXMLDOMNodeList> names;
  if (!SelectXmlList(event.get(), u"macro_name", names.Out())) return TRUE;
  LONG count = 0;
  if (names->get_length(&count) != S_OK) return TRUE;
  for (LONG i = 0; i < count; ++i) {
    CXmlRef<IXMLDOMNode> name;
    CXmlText text;
    if (names->get_item(i, name.Out()) == S_OK && name && GetXmlText(name.get(), &text))
      EvaluateMacro(m_pMacros, text.c_str());
  }
  return TRUE;
}
