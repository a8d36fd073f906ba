#include "core/feature_rule_file.h"

#include "core/oem_ui_plugin.h"
#include "platform/heap.h"
#include "rules/model_description_file.h"
#include "rules/xml_rule_engine.h"

BOOL LoadFeatureRuleFile(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM pParam = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  if (!pParam) return FALSE;
  CXmlRuleEngine* pEngine = pPlugin->RuleEngine();
  pEngine->m_bLoaded = 0;
  // The driver's directory with its closing backslash; the model file's name is checked
  // and joined to it by the loader.
  LPWSTR pszDirectory = nullptr;
  if (!pPlugin->Utility()->GetDriverDirFilePath(pParam->hPrinter, &pszDirectory, nullptr)) return FALSE;
  BOOL loaded = LoadModelDescription(*pEngine, pParam, pszDirectory);
  LocalFree(pszDirectory);
  return loaded;
}
