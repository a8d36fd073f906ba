// FindFirstFileW, FindNextFileW and FindClose, with * and ? in the last component.
#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "paths/path_text.h"
#include "file_internal.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

namespace kv::files {
namespace {

bool Match(std::u16string_view name, std::u16string_view pattern) {
  // Iterative match with one back-tracking point for the last star.
  size_t n = 0, p = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || paths::FoldChar(pattern[p]) == paths::FoldChar(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // The star first stands for no characters at all; its place and the current name position
      // are kept for later retries.
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. For
      // "abcb" against "*b", the first b matches too early, so the star grows until it covers
      // "abc".
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up, so any pattern left besides stars means no match.
  return p == pattern.size();
}

// A drive's root ("C:\") or a share's ("\\server\share\") has no "." or "..".
bool IsRoot(const std::u16string& full) {
  if (full.size() == 3 && full[1] == u':') return true;
  if (full.size() > 2 && full[0] == u'\\' && full[1] == u'\\') {
    std::u16string rest = full.substr(2);
    if (!rest.empty() && rest.back() == u'\\') rest.pop_back();
    // "\\server\share\" leaves "server\share" with one backslash and is a root;
    // "\\server\share\dir\" leaves two and is not.
    return std::count(rest.begin(), rest.end(), u'\\') <= 1;
  }
  return full == u"/";
}

void Fill(const std::u16string& name, const std::string& host, WIN32_FIND_DATAW& out) {
  std::memset(&out, 0, sizeof(out));
  struct stat st;
  // If the entry cannot be examined, for example a link whose target is gone, it is still listed
  // by name with zero attributes, times and size.
  if (::stat(host.c_str(), &st) == 0) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FillAttributeData(host, st, data);
    out.dwFileAttributes = data.dwFileAttributes;
    out.ftCreationTime = data.ftCreationTime;
    out.ftLastAccessTime = data.ftLastAccessTime;
    out.ftLastWriteTime = data.ftLastWriteTime;
    out.nFileSizeHigh = data.nFileSizeHigh;
    out.nFileSizeLow = data.nFileSizeLow;
  }
  // No terminator is written: the memset supplies it, provided the name is shorter than MAX_PATH.
  // FindFirstFileW filters out longer names before calling.
  std::memcpy(out.cFileName, name.data(), name.size() * sizeof(WCHAR));
}

}  // namespace

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  if (pattern == u"*.*" || pattern == u"*") return true;
  if (Match(name, pattern)) return true;
  // Dropping ".*" lets "readme.*" find "readme" as well as "readme.txt", which the plain match
  // above has already accepted.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*")
    return Match(name, pattern.substr(0, pattern.size() - 2));
  // The final dot stands for "no extension": "make." finds "make", and "*." finds each name
  // without a dot.
  if (!pattern.empty() && pattern.back() == u'.' && name.find(u'.') == std::u16string_view::npos)
    return Match(name, pattern.substr(0, pattern.size() - 1));
  return false;
}

}  // namespace kv::files

using namespace kv::files;

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFileName || !lpFindFileData) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  const std::u16string spec(lpFileName, WLen(lpFileName));
  const size_t sep = spec.find_last_of(u"\\/");
  // The separator stays on the folder because "C:\" is the drive's root, while "C:" means the
  // current directory on that drive.
  const std::u16string folder = sep == std::u16string::npos ? u"." : spec.substr(0, sep + 1);
  const std::u16string pattern = sep == std::u16string::npos ? spec : spec.substr(sep + 1);

  DWORD error;
  const std::string dir = HostPath(folder.c_str(), error);
  if (dir.empty()) return SetLastError(error), INVALID_HANDLE_VALUE;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return SetLastError(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE;
  // Checked after the folder, so a path ending in a separator reports ERROR_PATH_NOT_FOUND if the
  // folder is missing and ERROR_FILE_NOT_FOUND if it exists.
  if (pattern.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;

  WCHAR full[MAX_PATH + 1];
  const DWORD n = GetFullPathNameW(folder.c_str(), MAX_PATH + 1, full, nullptr);
  // The full path is needed because a relative folder such as "." may itself be a root. A result
  // above MAX_PATH is the size required, not a length, and the buffer then holds no usable path.
  const bool root = n > 0 && n <= MAX_PATH && IsRoot(std::u16string(full, n));

  struct Entry {
    std::u16string name;
    std::string host;
  };
  std::vector<Entry> found;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string host_name = e->d_name;
      if (root && (host_name == "." || host_name == "..")) continue;
      std::u16string name = kv::paths::FromUtf8(host_name);
      if (name.size() >= MAX_PATH || !MatchesPattern(name, pattern)) continue;
      // The host path keeps the bytes readdir gave, so the later stat does not depend on
      // converting the name back.
      found.push_back({std::move(name), dir + "/" + host_name});
    }
    ::closedir(d);
  }
  // Name order, as the file system keeps its folders; "." and ".." lead.
  auto rank = [](const std::u16string& s) { return s == u"." ? 0 : s == u".." ? 1 : 2; };
  std::sort(found.begin(), found.end(), [&](const Entry& a, const Entry& b) {
    // Ranks come first because plain text order could put a name such as "!x" before ".".
    if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
    return kv::paths::CompareNoCase(a.name, b.name) < 0;
  });
  if (found.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;

  auto find = std::make_shared<FindObject>();
  find->entries.resize(found.size());
  // Attributes, times and sizes are read now for all entries; later changes on disk do not show up
  // in FindNextFileW.
  for (size_t i = 0; i < found.size(); ++i) Fill(found[i].name, found[i].host, find->entries[i]);
  *lpFindFileData = find->entries[0];
  // Entry 0 has just been handed out. With three matches, FindNextFileW returns entries 1 and 2,
  // then fails with ERROR_NO_MORE_FILES.
  find->next = 1;
  return kv::host::InsertHandle(std::move(find));
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto find = kv::host::LookupHandleAs<FindObject>(hFindFile);
  if (!find) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  if (!lpFindFileData) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // Threads sharing one search handle each get a different entry, since reading and advancing the
  // position happen under the lock.
  std::lock_guard lock(find->lock);
  if (find->next >= find->entries.size()) return SetLastError(ERROR_NO_MORE_FILES), FALSE;
  *lpFindFileData = find->entries[find->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  // The type is checked first, so a file or mapping handle passed here by mistake is refused and
  // stays open.
  if (!kv::host::LookupHandleAs<FindObject>(hFindFile) || !kv::host::RemoveHandle(hFindFile))
    return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  return TRUE;
}
