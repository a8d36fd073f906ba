// The print-quality evaluator: the side-effect-free reading of the description's macros.
#include "rules/xml_rule_engine.h"

// Evaluates nothing yet: a shortcut feature without select_option then selects no option.
BOOL CXmlRuleEngine::EvaluateSwitch(IXMLDOMNode*) { return FALSE; }
