// The model description's file: named by the current option of the printer description's
// feature "KVXMLFileUsed" and looked up in the driver's directory.
#pragma once
#include "platform/oemdata.h"
#include "rules/xml_helper.h"

inline constexpr char kModelFileFeature[] = "KVXMLFileUsed";
// Paths joined to the driver directory hold at most this many characters with the zero.
inline constexpr size_t kModelPathChars = 256;

// Whether the option names a file in the driver directory itself: not empty, no folder
// separator, no drive or stream colon and no "..". The option comes from the printer
// description, which must not point the loader at files outside the driver's directory.
BOOL IsPlainModelFileName(LPCWSTR pszName);

// The directory, a backslash and the file name into the buffer; FALSE when the name is not
// a plain file name or the path does not fit (a cut path would name another file).
BOOL BuildModelFilePath(LPCWSTR pszDirectory, LPCWSTR pszName, LPWSTR pszPath, size_t cchPath);

// The current option of "KVXMLFileUsed" in the sheet's tree as a new local-heap string;
// FALSE when the feature has no setting.
BOOL ReadModelFileName(POEMCUIPPARAM pParam, LPWSTR* ppszName);

// Clears the loaded flag, reads the model file's name, checks it, joins it to the driver
// directory and loads the description; the loaded flag is 1 only when that succeeded.
BOOL LoadModelDescription(CHelperXml& xml, POEMCUIPPARAM pParam, LPCWSTR pszDriverDirectory);
