#include "core/stand_in.h"

#include "platform/debugapi.h"
#include "platform/wformat.h"

void ReportStandIn(LPCWSTR pszName) {
  WCHAR line[160];
  if (SUCCEEDED(StringCchPrintfW(line, 160, u"KVDRVUI: stand-in answered: %s\n", pszName))) OutputDebugStringW(line);
}
