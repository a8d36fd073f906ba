/*
 * Keeps a language-dependent data file unpacked from a driver cabinet in the temporary folder.
 * SyncResourceDataFiles reads the cabinet name and the name pattern from a driver option and
 * passes them to ExtractResourceDataFile, which finds the cabinet and runs Refresh for the
 * interface language, then for English if that fails. Refresh builds the file name, compares file
 * times and calls Extract when needed. Extract stamps the cabinet's times on the result, and the
 * next comparison relies on them. Paths handed out by GetTempFilePath and GetDriverDirFilePath are
 * local-heap buffers that the receiving function frees.
 */
#include "core/resource_data_files.h"

#include "core/extension_events.h"
#include "core/resource_strings.h"
#include "platform/fileapi.h"
#include "platform/heap.h"
#include "platform/setupapi.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kCchPath = MAX_PATH;
constexpr LANGID kEnglishUnitedStates = 1033;

// Answers false when the file cannot be opened, which includes a file that another process holds
// open for writing, since only reading is shared.
bool ReadTimes(LPCWSTR pszPath, FILETIME* pCreated, FILETIME* pAccessed, FILETIME* pWritten) {
  HANDLE h = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileTime(h, pCreated, pAccessed, pWritten) != FALSE;
  CloseHandle(h);
  return ok;
}

// Joins the two halves for a plain comparison: high 1 and low 5 give 4294967301. The cast must
// come before the shift, because a 32-bit value cannot be shifted by 32.
ULONGLONG Ticks(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// Extracts the wanted file into a fresh file of the temporary folder, which then takes
// the target's place: whatever stood at the target (a link of someone else's included)
// is replaced, never written through. The cabinet's times go onto the file.
void Extract(LPCWSTR pszCabinet, LPCWSTR pszWanted, LPCWSTR pszTarget) {
  WCHAR folder[kCchPath], fresh[kCchPath];
  // With 0 as its number, GetTempFileNameW creates the empty file to reserve the name; that is why
  // each failure below has to delete it.
  if (!GetTempPathW(kCchPath, folder) || !GetTempFileNameW(folder, u"kvr", 0, fresh)) return;
  ResourceExtractContext context{fresh, pszWanted, FALSE};
  // The iteration can succeed although no entry had the wanted name, so bExtracted is checked as
  // well before the empty fresh file could replace the target.
  if (!SetupIterateCabinetW(pszCabinet, 0, ExtractNamedFileCallback, &context) || !context.bExtracted ||
      !MoveFileExW(fresh, pszTarget, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(fresh);
    return;
  }
  FILETIME created{}, accessed{}, written{};
  // Without the cabinet's times the extracted file still stands, with the times it already has.
  if (!ReadTimes(pszCabinet, &created, &accessed, &written)) return;
  HANDLE h = CreateFileW(pszTarget, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // The write time now equals the cabinet's. Refresh extracts again only for a strictly older
  // file, so this one stays until a newer cabinet arrives.
  SetFileTime(h, &created, &accessed, &written);
  CloseHandle(h);
}

// Looks the name up in the directory without opening the file, so a file locked by another process
// is still found.
bool Exists(LPCWSTR pszPath, FILETIME* pWritten) {
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW(pszPath, &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  if (pWritten) *pWritten = found.ftLastWriteTime;
  return true;
}

// The data file of one language: extracted when missing, extracted again when older than
// the cabinet. FALSE when it is still missing.
bool Refresh(CDriverUtility* pUtility, LPCWSTR pszCabinet, LPCWSTR pszPattern, LANGID wLanguage, LPWSTR pszResult) {
  WCHAR code[3], name[kCchPath];
  GetLanguageCode(wLanguage, code);
  BuildResourceDataFileName(pszPattern, code, name, kCchPath);
  // The name comes from the driver's description; it may only name a file of the folder.
  if (!IsPlainModuleFileName(name)) return false;
  LPWSTR target = nullptr;
  if (!GetTempFilePath(pUtility, &target, name)) return false;
  FILETIME written{};
  if (Exists(target, &written)) {
    // When the cabinet's times cannot be read, the existing file is kept as it is.
    FILETIME c{}, a{}, cabinet{};
    if (ReadTimes(pszCabinet, &c, &a, &cabinet) && Ticks(written) < Ticks(cabinet)) {
      // Once the old file is gone, a failed extraction leaves nothing at the target, and the check
      // below answers false instead of handing out outdated data.
      DeleteFileW(target);
      Extract(pszCabinet, name, target);
    }
  } else {
    Extract(pszCabinet, name, target);
  }
  // Extract reports nothing, so success is judged by looking for the file again.
  const bool exists = Exists(target, nullptr);
  if (exists) StringCchCopyW(pszResult, kCchPath, target);
  LocalFree(target);
  return exists;
}

}  // namespace

void BuildResourceDataFileName(LPCWSTR pszPattern, LPCWSTR pszCode, LPWSTR pszOut, DWORD cchOut) {
  pszOut[0] = 0;
  if (!pszPattern) return;
  // The names second and third mean the underscores that open those parts. "kvres_X_a_b" with "DE"
  // gives "kvresDEa": X is replaced by the code and everything from the next underscore on is
  // dropped.
  LPCWSTR second = kv_wcschr(pszPattern, u'_');
  if (!second) {
    StringCchCopyW(pszOut, cchOut, pszPattern);
    return;
  }
  StringCchCopyNW(pszOut, cchOut, pszPattern, static_cast<size_t>(second - pszPattern));
  StringCchCatW(pszOut, cchOut, pszCode);
  if (LPCWSTR third = kv_wcschr(second + 1, u'_')) {
    LPCWSTR end = kv_wcschr(third + 1, u'_');
    StringCchCatNW(pszOut, cchOut, third + 1, end ? static_cast<size_t>(end - third - 1) : kv_wcslen(third + 1));
  }
}

BOOL GetTempFilePath(CDriverUtility*, LPWSTR* ppszPath, LPCWSTR pszFileName) {
  if (!ppszPath) return FALSE;
  *ppszPath = nullptr;
  if (!pszFileName || !*pszFileName) return FALSE;
  auto* path = static_cast<LPWSTR>(LocalAlloc(LPTR, kCchPath * sizeof(WCHAR)));
  if (!path) return FALSE;
  // GetTempPathW answers the size it needs when the buffer is too small, so a count of 260 or more
  // is a failure. A path that fits ends in a backslash, and the name can follow directly.
  const DWORD cch = GetTempPathW(kCchPath, path);
  if (cch == 0 || cch >= kCchPath || FAILED(StringCchCatW(path, kCchPath, pszFileName))) {
    LocalFree(path);
    return FALSE;
  }
  *ppszPath = path;
  return TRUE;
}

// Entries are compared by their full name in the cabinet, ignoring case. Notifications other than
// "file in cabinet" get 0, which lets the iteration go on.
UINT CALLBACK ExtractNamedFileCallback(PVOID pContext, UINT uNotification, UINT_PTR uParam1, UINT_PTR) {
  auto* context = static_cast<ResourceExtractContext*>(pContext);
  if (uNotification != SPFILENOTIFY_FILEINCABINET) return 0;
  auto* file = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(uParam1);
  if (!context || !file || !file->NameInCabinet || kv_wcsicmp(file->NameInCabinet, context->pszWanted) != 0)
    return FILEOP_SKIP;
  StringCchCopyW(file->FullTargetName, MAX_PATH, context->pszTarget);
  context->bExtracted = TRUE;
  return FILEOP_DOIT;
}

void ExtractResourceDataFile(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszCabinet, LPCWSTR pszPattern,
                             LPWSTR pszOut) {
  pszOut[0] = 0;
  LPWSTR cabinet = nullptr;
  // The name is tested before it is joined to the driver's directory, so a name that is not a
  // plain file name never becomes a path.
  if (!IsPlainModuleFileName(pszCabinet) || !pUtility->GetDriverDirFilePath(hPrinter, &cabinet, pszCabinet)) return;
  WCHAR result[kCchPath] = {};
  if (Refresh(pUtility, cabinet, pszPattern, g_wInterfaceLanguage, result) ||
      Refresh(pUtility, cabinet, pszPattern, kEnglishUnitedStates, result))
    StringCchCopyW(pszOut, kCchPath, result);
  LocalFree(cabinet);
}

void SyncResourceDataFiles(CDriverUtility* pUtility, DWORD dwSheetKind, POEMCUIPPARAM pParam) {
  if (!pUtility || !pParam) return;
  LPCWSTR feature = dwSheetKind == 1 ? u"KVDocPropResourceData" : u"KVPrnPropResourceData";
  POPTITEM item = nullptr;
  if (pUtility->FindDrvOptItemByKeyword(pParam, feature, &item) != kOptOk) return;
  LPWSTR* names = nullptr;
  DWORD count = 0;
  if (pUtility->GetOptionDisplayNameList(pParam, feature, &names, &count) != kOptOk) return;
  // Only the presence and the four-byte size of the printer value count below; a stored 0 passes
  // as well.
  DWORD type = 0, value = 0, cb = 0;
  // Nothing is extracted for a printer whose installation has not yet begun to complete.
  if (GetPrinterDataW(pParam->hPrinter, u"InstallationComplete", &type, reinterpret_cast<LPBYTE>(&value),
                      sizeof(value), &cb) == ERROR_SUCCESS &&
      cb == sizeof(value) && count >= 2 && names[0] && names[1]) {
    // The path is not used afterwards; the call is made for the file it leaves in the temporary
    // folder.
    WCHAR path[kCchPath];
    ExtractResourceDataFile(pUtility, pParam->hPrinter, names[0], names[1], path);
  }
  // Reached also when nothing was extracted, because the list of names exists from the successful
  // query on.
  pUtility->FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
}
