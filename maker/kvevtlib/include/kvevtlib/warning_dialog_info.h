// The description of a rule pop-up as the maker's dialog module KVEVTLIB receives it.
// Its layout is fixed because it crosses the module boundary: little-endian, no padding.
#pragma once
#include <cstddef>

#include "platform/base.h"

// Pop-up kinds.
enum : DWORD {
  WARNING_KIND_MESSAGE_BOX = 0,
  WARNING_KIND_MODAL_DIALOG = 1,
  WARNING_KIND_MODELESS_DIALOG = 2,
};

inline constexpr size_t kWarningMessageChars = 1024;  // with the terminating zero
inline constexpr size_t kWarningModuleChars = 256;    // with the terminating zero

#pragma pack(push, 1)
struct WarningDialogInfo {
  DWORD dwShow;                            // 1 when the description belongs to a pop-up
  DWORD dwTitleId;                         // string id of the title
  DWORD dwIconFlags;                       // 0, MB_ICONWARNING or MB_ICONINFORMATION
  DWORD dwKind;                            // WARNING_KIND_*
  DWORD dwButtonFlags;                     // MB_OK, MB_OKCANCEL or MB_YESNO
  WCHAR szMessage[kWarningMessageChars];   // the message text
  DWORD dwHelpId;                          // help topic id
  DWORD dwCheckBox;                        // 1 when the dialog offers a check box
  DWORD dwDialogId;                        // dialog template id for KVEVTLIB
  DWORD dwButton1Id;                       // string id of the first button's text
  DWORD dwButton2Id;                       // string id of the second button's text
  WCHAR szModule[kWarningModuleChars];     // full path of KVDLGLIB, the module of the string ids
};
#pragma pack(pop)

static_assert(sizeof(WarningDialogInfo) == 2600);
static_assert(offsetof(WarningDialogInfo, dwShow) == 0);
static_assert(offsetof(WarningDialogInfo, dwTitleId) == 4);
static_assert(offsetof(WarningDialogInfo, dwIconFlags) == 8);
static_assert(offsetof(WarningDialogInfo, dwKind) == 12);
static_assert(offsetof(WarningDialogInfo, dwButtonFlags) == 16);
static_assert(offsetof(WarningDialogInfo, szMessage) == 20);
static_assert(offsetof(WarningDialogInfo, dwHelpId) == 2068);
static_assert(offsetof(WarningDialogInfo, dwCheckBox) == 2072);
static_assert(offsetof(WarningDialogInfo, dwDialogId) == 2076);
static_assert(offsetof(WarningDialogInfo, dwButton1Id) == 2080);
static_assert(offsetof(WarningDialogInfo, dwButton2Id) == 2084);
static_assert(offsetof(WarningDialogInfo, szModule) == 2088);

// KVEVTLIB's export "IShowWarningDialog", looked up by name: the printer handle and the
// description by value; answers the button the user chose (IDOK, IDCANCEL, ...).
typedef DWORD(WINAPI* PFN_IShowWarningDialog)(HANDLE hPrinter, WarningDialogInfo info);
