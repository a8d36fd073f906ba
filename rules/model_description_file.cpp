/*
 * Finds the model description through the printer description and loads it into the helper XML
 * object. LoadModelDescription drives the work: ReadModelFileName fetches the option text,
 * BuildModelFilePath vets it and joins it to the driver directory, and the XML object loads the
 * resulting path. The name is a local-heap string that its receiver must free.
 */
#include "rules/model_description_file.h"

#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/wstr.h"

BOOL IsPlainModelFileName(LPCWSTR pszName) {
  if (!pszName || !pszName[0]) return FALSE;
  for (LPCWSTR p = pszName; *p; ++p) {
    if (*p == u'\\' || *p == u'/' || *p == u':') return FALSE;
    // Two dots in a row are refused anywhere, so "a..b.xml" fails too.
    if (p[0] == u'.' && p[1] == u'.') return FALSE;
  }
  return TRUE;
}

BOOL BuildModelFilePath(LPCWSTR pszDirectory, LPCWSTR pszName, LPWSTR pszPath, size_t cchPath) {
  if (!pszPath || cchPath == 0) return FALSE;
  pszPath[0] = 0;
  if (!pszDirectory || !pszDirectory[0] || !IsPlainModelFileName(pszName)) return FALSE;
  size_t directory = kv_wcslen(pszDirectory);
  const bool separated = pszDirectory[directory - 1] == u'\\';
  // "C:\drv" and "m.xml" need 6 + 1 + 5 + 1 = 13 characters, the last for the zero.
  size_t needed = directory + (separated ? 0 : 1) + kv_wcslen(pszName) + 1;
  if (needed > cchPath) return FALSE;
  kv_wcscpy(pszPath, pszDirectory);
  if (!separated) kv_wcscat(pszPath, u"\\");
  kv_wcscat(pszPath, pszName);
  return TRUE;
}

BOOL ReadModelFileName(POEMCUIPPARAM pParam, LPWSTR* ppszName) {
  if (!ppszName) return FALSE;
  *ppszName = nullptr;
  if (!pParam || !pParam->poemuiobj || !pParam->poemuiobj->pOemUIProcs ||
      !pParam->poemuiobj->pOemUIProcs->DrvGetDriverSetting)
    return FALSE;
  PFN_DrvGetDriverSetting get = pParam->poemuiobj->pOemUIProcs->DrvGetDriverSetting;
  // The first call has no buffer and serves to learn the size; needed staying 0 means there is no
  // setting.
  DWORD needed = 0, options = 0;
  get(pParam->poemuiobj, kModelFileFeature, nullptr, 0, &needed, &options);
  if (needed == 0) return FALSE;
  auto* setting = static_cast<LPSTR>(LocalAlloc(LPTR, needed + 1));
  if (!setting) return FALSE;
  BOOL ok = get(pParam->poemuiobj, kModelFileFeature, setting, needed + 1, &needed, &options) && setting[0];
  LPWSTR name = nullptr;
  if (ok) {
    // The length -1 makes the count include the terminating zero.
    int chars = MultiByteToWideChar(CP_ACP, 0, setting, -1, nullptr, 0);
    name = chars > 0 ? static_cast<LPWSTR>(LocalAlloc(LPTR, static_cast<size_t>(chars) * sizeof(WCHAR))) : nullptr;
    if (name && MultiByteToWideChar(CP_ACP, 0, setting, -1, name, chars) == 0) {
      LocalFree(name);
      name = nullptr;
    }
  }
  LocalFree(setting);
  *ppszName = name;
  return name != nullptr;
}

BOOL LoadModelDescription(CHelperXml& xml, POEMCUIPPARAM pParam, LPCWSTR pszDriverDirectory) {
  // Cleared first, so each early return leaves the flag at 0.
  xml.m_bLoaded = 0;
  LPWSTR name = nullptr;
  if (!ReadModelFileName(pParam, &name)) return FALSE;
  WCHAR path[kModelPathChars] = {};
  BOOL joined = BuildModelFilePath(pszDriverDirectory, name, path, kModelPathChars);
  LocalFree(name);
  if (!joined) return FALSE;
  xml.m_bLoaded = xml.LoadHelperXml(path) ? 1 : 0;
  return xml.m_bLoaded;
}
