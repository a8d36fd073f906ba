// The shell's folder browser: a modal dialog of its own template in which the folder's
// path is typed (or set by the host's scripts), and the identifier lists it answers with.
#include <cstring>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/fileapi.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "platform/shlobj.h"
#include "platform/styles.h"
#include "platform/wstr.h"

namespace {

constexpr WORD kIdFolderLabel = 0x3743;
constexpr WORD kClassButton = 0x0080;
constexpr WORD kClassEdit = 0x0081;
constexpr WORD kClassStatic = 0x0082;

// A DLGTEMPLATE with its items, built word by word.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, const char16_t* caption, short cx, short cy) {
    Dword(style | DS_SETFONT);
    Dword(0);
    count_at_ = words_.size();
    Word(0);
    Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(8);
    Text(u"MS Shell Dlg");
  }

  void Item(WORD cls, WORD id, DWORD style, short x, short y, short cx, short cy, const char16_t* text) {
    if (words_.size() % 2) Word(0);  // items start on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF), Word(cls);
    Text(text);
    Word(0);  // no creation data
    ++words_[count_at_];
  }

  LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const char16_t* s) {
    for (; *s; ++s) Word(static_cast<WORD>(*s));
    Word(0);
  }

  std::vector<WORD> words_;
  size_t count_at_ = 0;
};

const TemplateBuilder& BrowserTemplate() {
  static const TemplateBuilder* t = [] {
    auto* b = new TemplateBuilder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Browse For Folder", 220, 92);
    b->Item(kClassStatic, KV_IDC_BROWSE_TITLE, SS_LEFT, 7, 7, 206, 24, u"");
    b->Item(kClassStatic, kIdFolderLabel, SS_LEFT, 7, 38, 206, 8, u"Folder:");
    b->Item(kClassEdit, KV_IDC_BROWSE_FOLDER, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 49, 206, 13, u"");
    b->Item(kClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 71, 50, 14, u"OK");
    b->Item(kClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 163, 71, 50, 14, u"Cancel");
    return b;
  }();
  return *t;
}

struct Session {
  LPBROWSEINFOW info;
  std::u16string chosen;  // the folder's full path
};

bool IsFolder(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

INT_PTR CALLBACK BrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<Session*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    if (session->info->lpszTitle) SetDlgItemTextW(dialog, KV_IDC_BROWSE_TITLE, session->info->lpszTitle);
    SendDlgItemMessageW(dialog, KV_IDC_BROWSE_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!session) return FALSE;
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  if (LOWORD(wParam) != IDOK) return FALSE;
  WCHAR typed[MAX_PATH] = {};
  WCHAR full[MAX_PATH] = {};
  GetDlgItemTextW(dialog, KV_IDC_BROWSE_FOLDER, typed, MAX_PATH);
  const DWORD n = typed[0] ? GetFullPathNameW(typed, MAX_PATH, full, nullptr) : 0;
  if (n == 0 || n >= MAX_PATH || !IsFolder(full)) return TRUE;  // nothing to choose yet
  std::u16string path(full, n);
  // A folder's path ends without a separator unless it is a drive's root.
  while (path.size() > 3 && path.back() == u'\\') path.pop_back();
  session->chosen = path;
  EndDialog(dialog, IDOK);
  return TRUE;
}

}  // namespace

PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(LPBROWSEINFOW lpbi) {
  if (!lpbi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Session session{lpbi, {}};
  const INT_PTR answer = DialogBoxIndirectParamW(nullptr, BrowserTemplate().Get(), lpbi->hwndOwner, BrowserProc,
                                                 reinterpret_cast<LPARAM>(&session));
  if (answer != IDOK || session.chosen.empty()) return nullptr;

  // One item holding the path with its terminator, then the list's end.
  const size_t text = (session.chosen.size() + 1) * sizeof(WCHAR);
  const size_t item = sizeof(USHORT) + text;
  auto* pidl = static_cast<BYTE*>(CoTaskMemAlloc(item + sizeof(USHORT)));
  if (!pidl) return nullptr;
  const USHORT cb = static_cast<USHORT>(item);
  std::memcpy(pidl, &cb, sizeof cb);
  std::memcpy(pidl + sizeof(USHORT), session.chosen.c_str(), text);
  std::memset(pidl + item, 0, sizeof(USHORT));
  if (lpbi->pszDisplayName) {
    const size_t slash = session.chosen.find_last_of(u'\\');
    const std::u16string name = slash == std::u16string::npos || session.chosen.size() <= 3
                                    ? session.chosen
                                    : session.chosen.substr(slash + 1);
    StringCchCopyW(lpbi->pszDisplayName, MAX_PATH, name.c_str());
  }
  lpbi->iImage = 0;
  return reinterpret_cast<PIDLIST_ABSOLUTE>(pidl);
}

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  pszPath[0] = 0;
  if (!pidl) return FALSE;
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  USHORT cb = 0;
  std::memcpy(&cb, bytes, sizeof cb);
  // One item of a path that ends inside it, within MAX_PATH characters.
  if (cb < sizeof(USHORT) + 2 * sizeof(WCHAR) || (cb - sizeof(USHORT)) % sizeof(WCHAR) != 0) return FALSE;
  const size_t chars = (cb - sizeof(USHORT)) / sizeof(WCHAR);
  if (chars > MAX_PATH) return FALSE;
  std::u16string path(chars, u'\0');
  std::memcpy(path.data(), bytes + sizeof(USHORT), chars * sizeof(WCHAR));
  if (path.back() != u'\0') return FALSE;
  path.resize(std::char_traits<char16_t>::length(path.c_str()));
  if (path.empty()) return FALSE;
  StringCchCopyW(pszPath, MAX_PATH, path.c_str());
  return TRUE;
}

void WINAPI ILFree(PIDLIST_ABSOLUTE pidl) { CoTaskMemFree(pidl); }
