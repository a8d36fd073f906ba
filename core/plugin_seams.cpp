/*
 * Neutral answers for two table entries: carry on, and an empty list.
 */
#include "core/plugin_seams.h"

LONG NoJobStoragePrompt(COemUIPlugin*, HANDLE, HDC, INT, ULONG, PVOID) { return 1; }

BOOL NoUserDefinedMedia(HANDLE, LPWSTR* ppNames, LPDWORD pcNames) {
  if (ppNames) *ppNames = nullptr;
  if (pcNames) *pcNames = 0;
  return FALSE;
}
