// The fixed vocabularies between the names of administrator configurations (and tickets
// and quick sets), the fields of the device modes and the core driver's option names:
// setting device-mode fields from an option name and reading the name back, translating
// option names both ways, resolving configuration features into driver keywords, and the
// device-capability numbers of bins, media types and papers.
#pragma once
#include "platform/base.h"
#include "platform/oemdata.h"

class CDriverUtility;
struct PrivateDevMode;

// One row of a table: a name, the name it maps to ("NULL" for none) and a value; names are
// compared without regard to case. A table's row count is fixed by its reader.
#pragma pack(push, 1)
struct OptionMapEntry {
  WCHAR szName[80];
  WCHAR szMapped[80];
  INT32 lValue;
};
// A driver keyword and the configuration feature name it goes by.
struct FeatureNameMapEntry {
  WCHAR szDriverKeyword[256];
  WCHAR szConfigName[256];
};
#pragma pack(pop)
static_assert(sizeof(OptionMapEntry) == 324 && offsetof(OptionMapEntry, lValue) == 320, "OptionMapEntry layout");
static_assert(sizeof(FeatureNameMapEntry) == 1024 && offsetof(FeatureNameMapEntry, szConfigName) == 512,
              "FeatureNameMapEntry layout");

// Rows of the accessory table of the finisher and paper-source features.
inline constexpr DWORD kAccessoryRows = 21;

// Sets the fields of one feature from an option name: 0 for a feature the maps know
// (also when the name has no row, which changes nothing), -1 for any other feature and for
// "Watermarks" while the watermark is off.
LONG SetDevmodeFromOptionName(CDriverUtility* pUtility, PrivateDevMode* pDevMode, LPCWSTR pszFeature,
                              LPCWSTR pszOptionName);
// The option name of a feature, read from the sheet's private and public device modes
// into pszName (256 characters); a field no row holds leaves pszName as it is. 1.
LONG GetOptionNameFromDevmode(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszFeature, LPWSTR pszName);
// One of the 22 features the export reads from the device modes.
BOOL IsDevmodeFeatureKeyword(LPCWSTR pszFeature);

// The mapped name (at most 255 characters, pszOut of 256) of the first row whose name
// equals the given one: 1 when found, else 0. The reverse looks up the mapped column.
BOOL TranslateOptionName(LPCWSTR pszName, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows);
BOOL ReverseTranslateOptionName(LPCWSTR pszMapped, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows);
// A configuration option name of a feature into the driver's option name, and back; 0
// for a feature without a table or a name without a row.
BOOL TranslateConfigOptionName(CDriverUtility* pUtility, LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut);
BOOL TranslateDriverOptionName(CDriverUtility* pUtility, LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut);

// An installable option's configuration value into the driver's option: pszOut (80
// characters) becomes the mapped name of the value's row when there is one; always 1.
BOOL TranslateInstallableValue(LPCWSTR pszValue, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows);
// The configuration value (at most 79 characters into pszOut) of the row whose mapped name
// is the driver's option; 1, pszOut unchanged when no row holds it.
BOOL ReverseTranslateInstallableValue(LPCWSTR pszOption, const OptionMapEntry* pTable, DWORD cRows, LPWSTR pszOut);
// The same for the two-row table of BinderUnit, ScannerChoice, CollationUnit, JobRetention,
// ScaleFromLargePaper or ManualDuplex; 0 for any other feature.
BOOL TranslateInstallableForExport(CDriverUtility* pUtility, LPCWSTR pszFeature, LPCWSTR pszOption, LPWSTR pszOut);
// The driver's option of an installable feature's configuration value (pszOut of 80
// characters): the feature's table when it has one, else the value itself.
void TranslateInstallableOption(LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut);

// From startRow on, the first row of the accessory table whose driver option is
// pszValue: pszValue (80 characters) becomes that row's configuration name and *pdwRow its
// row; 1. 0 from row 21 on or when no row has it (pszValue unchanged).
BOOL FindFinisherOption(CDriverUtility* pUtility, LPWSTR pszValue, DWORD dwStartRow, LPDWORD pdwRow);

// The printer's number of a driver option, from its device capabilities (port "LPT1:",
// the sheet's public device mode): the bin whose name is the input-bin option's display
// text, the media type at the option's index, the paper at the index of the option that
// equals the name once cut at its first "~". 1 with the number, 0 when not found.
BOOL FindBinIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId);
BOOL FindMediaTypeIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId);
// The paper number itself, 0 when none.
DWORD FindPaperIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption);

// The driver keyword of a configuration feature (pszKeyword of 256 characters) and, for a
// feature kept in the public device mode, its DMPUB id: 1 for such a feature, 0 for any
// other, 5 without poemuiobj.
DWORD ResolveConfigFeatureKeyword(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszConfigName,
                                  LPWSTR pszKeyword, LPBYTE pDmPubId);
