// The shell's folder browser and the item identifier lists it answers with. Item
// identifier lists are allocated with the task allocator (CoTaskMemFree or ILFree frees
// them).
#pragma once
#include "platform/base.h"
#include "platform/winuser.h"

typedef struct _SHITEMID {
  USHORT cb;  // bytes of the item, cb itself included; 0 ends the list
  BYTE abID[1];
} SHITEMID;

typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPWSTR pszDisplayName;  // MAX_PATH characters: the chosen folder's name
  LPCWSTR lpszTitle;      // the text above the folders
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
} BROWSEINFOW, *PBROWSEINFOW, *LPBROWSEINFOW;

static_assert(sizeof(BROWSEINFOW) == 64 && offsetof(BROWSEINFOW, lpszTitle) == 24 &&
                  offsetof(BROWSEINFOW, lpfn) == 40 && offsetof(BROWSEINFOW, iImage) == 56,
              "BROWSEINFOW layout");

#define BIF_RETURNONLYFSDIRS 0x00000001u
#define BIF_DONTGOBELOWDOMAIN 0x00000002u
#define BIF_STATUSTEXT 0x00000004u
#define BIF_RETURNFSANCESTORS 0x00000008u
#define BIF_EDITBOX 0x00000010u
#define BIF_VALIDATE 0x00000020u
#define BIF_NEWDIALOGSTYLE 0x00000040u
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)

// Controls of the browser's dialog: the title text above the folders and the folder's
// path, which the user types or a choice among the folders fills in.
#define KV_IDC_BROWSE_TITLE 0x3742
#define KV_IDC_BROWSE_FOLDER 0x3744

// A modal dialog over the owner with the title text and the folder to choose (answered by
// the host's dialog scripts, as every modal dialog is). OK with an existing folder answers
// its identifier list and writes its name into pszDisplayName; Cancel answers null. OK
// with a path that is no folder leaves the dialog open. Only file-system folders are
// offered, whatever the flags say; the root and the callback are not used.
KV_EXTERN_C KV_API PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW lpbi);
// The folder's path into pszPath (MAX_PATH characters); FALSE, with pszPath empty, for a
// list that names no file-system folder.
KV_EXTERN_C KV_API BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath);
KV_EXTERN_C KV_API void WINAPI ILFree(PIDLIST_ABSOLUTE pidl);
