// The interfaces the core driver publishes to a user-interface plug-in, with their
// documented slot order: IPrintOemDriverUI and IPrintCoreHelper, and the values their
// methods take. Kept in the core driver's namespace so that they do not collide with the
// plug-in's own declarations of the same interfaces.
#pragma once

#include "platform/base.h"
#include "platform/com.h"
#include "platform/oemdata.h"

namespace kv::printcore::oem {

// The two pointers carry no lengths, so both strings must end in a zero byte.
typedef struct _PRINT_FEATURE_OPTION {
  PCSTR pszFeature;
  PCSTR pszOption;
} PRINT_FEATURE_OPTION, *PPRINT_FEATURE_OPTION;
// Two 8-byte pointers make 16 bytes; a build with 4-byte pointers would get 8 and stop here.
static_assert(sizeof(PRINT_FEATURE_OPTION) == 16, "PRINT_FEATURE_OPTION layout");

// Data types of the attribute queries.
typedef enum _EATTRIBUTE_DATATYPE {
  // The values follow from position, 0 here up to 10 for kADT_CUSTOMSIZEPARAMS. An entry inserted
  // in the middle would renumber those after it, and an already compiled plug-in would misread the
  // type it receives.
  kADT_UNKNOWN,
  kADT_BOOL,
  kADT_INT,
  kADT_LONG,
  kADT_DWORD,
  kADT_ASCII,
  kADT_UNICODE,
  kADT_BINARY,
  kADT_SIZE,
  kADT_RECT,
  kADT_CUSTOMSIZEPARAMS,
} EATTRIBUTE_DATATYPE;

// IPrintCoreHelper::SetOptions results.
#define KV_SETOPTIONS_RESULT_NO_CONFLICT 0u
// Macros ignore the enclosing namespace, so these names reach every file that includes this
// header.
#define KV_SETOPTIONS_RESULT_CONFLICT_RESOLVED 1u
#define KV_SETOPTIONS_RESULT_CONFLICT_REMAINED 2u

// A plug-in asks for an interface by these bytes, not by its C++ name, so they must equal the ones
// it was compiled with.
KV_DEFINE_GUID(IID_IPrintOemDriverUI, 0x92B05D50, 0x78BC, 0x11D1, 0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8);
KV_DEFINE_GUID(IID_IPrintCoreHelper, 0xA89EC53E, 0x3905, 0x49C6, 0x9C, 0x1A, 0xC0, 0xA8, 0x81, 0x17, 0xFD, 0xB6);

// IUnknown takes slots 0 to 2, so DrvGetDriverSetting is slot 3, at byte 24 of the table with
// 8-byte pointers. Reordering methods, or adding a virtual destructor, would still compile but
// send a built plug-in's calls to the wrong method.
struct IPrintOemDriverUI : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                       DWORD dwMode) = 0;
};

// The same slot rule holds here, from GetOption in slot 3 to CreateInstanceOfMSXMLObject in slot
// 14.
struct IPrintCoreHelper : public IUnknown {
  // The answer is a pointer and not a copy into a caller's buffer, so the string must outlive the
  // call.
  virtual HRESULT STDMETHODCALLTYPE GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                              PCSTR* ppszOption) = 0;
  // This is the one method here that takes the device mode without const. cPairs counts pairs, not
  // strings, and pdwResult receives a KV_SETOPTIONS_RESULT value.
  virtual HRESULT STDMETHODCALLTYPE SetOptions(DEVMODEW* pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                                               const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs,
                                               PDWORD pcPairsWritten, PDWORD pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODEW* pDevmode, DWORD cbSize,
                                                           PCSTR pszFeatureKeyword, PCSTR** pConstrainedOptionList,
                                                           DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword,
                                                   const PRINT_FEATURE_OPTION** ppFOConstraints,
                                                   DWORD* pdwNumOptions) = 0;
  // pbData is untyped bytes; the EATTRIBUTE_DATATYPE value in pdwDataType tells the caller how to
  // read them.
  virtual HRESULT STDMETHODCALLTYPE GetGlobalAttribute(PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                       DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFeatureAttribute(PCSTR pszFeatureKeyword, PCSTR pszAttribute,
                                                        PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                        PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptionAttribute(PCSTR pszFeatureKeyword, PCSTR pszOptionKeyword,
                                                       PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                       DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** pFeatureList, DWORD* pdwNumFeatures) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR pszFeatureKeyword, PCSTR** pOptionList,
                                                DWORD* pdwNumOptions) = 0;
  // Font names are UTF-16, unlike the 8-bit feature and option keywords.
  virtual HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID rclsid, LPUNKNOWN pUnkOuter,
                                                                DWORD dwClsContext, REFIID riid, LPVOID* ppv) = 0;
};

}  // namespace kv::printcore::oem
