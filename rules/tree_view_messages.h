// The tree-view messages and records the pickers send, by their documented values. Once
// the platform's common-controls header exists it is used instead.
#pragma once
#if __has_include("platform/commctrl.h")
#include "platform/commctrl.h"
#else
#include <cstddef>

#include "platform/base.h"

#define TV_FIRST 0x1100u
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_SETITEMW (TV_FIRST + 63)

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))

#define TVIF_TEXT 0x0001u
#define TVIF_IMAGE 0x0002u
#define TVIF_PARAM 0x0004u
#define TVIF_HANDLE 0x0010u
#define TVIF_SELECTEDIMAGE 0x0020u

#define TVE_EXPAND 0x0002u
#define TVGN_FIRSTVISIBLE 0x0005u

typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;
static_assert(sizeof(TVITEMW) == 56 && offsetof(TVITEMW, pszText) == 24 && offsetof(TVITEMW, lParam) == 48,
              "TVITEMW layout");

// The item part is as large as the extended item record (80 bytes).
typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  union {
    TVITEMW item;
    BYTE abItemEx[80];
  };
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
static_assert(sizeof(TVINSERTSTRUCTW) == 96 && offsetof(TVINSERTSTRUCTW, item) == 16, "TVINSERTSTRUCTW layout");
#endif
