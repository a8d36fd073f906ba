// FindResource, LoadResource, enumeration and string tables.
#include <cstring>

#include "module_table.h"
#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "platform/resources.h"

using kv::modules::ResId;
using kv::modules::ResLanguage;
using kv::modules::ResName;
using kv::modules::ResourceSet;
using kv::modules::ResType;

namespace {

const ResLanguage* Pick(const ResName& name, WORD wanted) {
  auto find = [&name](WORD lang) -> const ResLanguage* {
    for (const auto& l : name.languages) {
      if (l.language == lang) return &l;
    }
    return nullptr;
  };
  if (PRIMARYLANGID(wanted) != LANG_NEUTRAL) {
    // A language asked for by name: that language, its neutral sub-language, or a
    // resource that is neutral; another sub-language of the same language is not taken.
    for (WORD lang : {wanted, MAKELANGID(PRIMARYLANGID(wanted), SUBLANG_NEUTRAL), WORD{0}}) {
      if (const ResLanguage* l = find(lang)) return l;
    }
    return nullptr;
  }
  const WORD ui = GetUserDefaultUILanguage();
  for (WORD lang : {wanted, WORD{0}, ui, MAKELANGID(PRIMARYLANGID(ui), SUBLANG_DEFAULT),
                    MAKELANGID(PRIMARYLANGID(ui), SUBLANG_NEUTRAL), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                    MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL)}) {
    if (const ResLanguage* l = find(lang)) return l;
  }
  return name.languages.empty() ? nullptr : &name.languages.front();
}

// The record for type, name and language, or null with the error.
const ResLanguage* Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, DWORD& error) {
  auto set = kv::modules::ModuleResources(module, error);
  if (!set) return nullptr;
  const ResType* t = set->FindType(kv::modules::ResIdFromParam(type));
  if (!t) {
    error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    return nullptr;
  }
  const ResName* n = set->FindName(*t, kv::modules::ResIdFromParam(name));
  if (!n) {
    error = ERROR_RESOURCE_NAME_NOT_FOUND;
    return nullptr;
  }
  const ResLanguage* l = Pick(*n, language);
  if (!l) error = ERROR_RESOURCE_LANG_NOT_FOUND;
  return l;
}

// The record behind an HRSRC of this module (NULL: of any loaded module).
const ResLanguage* Record(HMODULE module, HRSRC info) {
  if (!info) return nullptr;
  std::shared_ptr<const ResourceSet> set;
  if (module) {
    DWORD error = 0;
    set = kv::modules::ModuleResources(module, error);
    if (set && !set->Contains(info)) set = nullptr;
  } else {
    set = kv::modules::ResourcesContaining(info);
  }
  return set ? reinterpret_cast<const ResLanguage*>(info) : nullptr;
}

std::shared_ptr<const ResourceSet> Resources(HMODULE module) {
  DWORD error = 0;
  auto set = kv::modules::ModuleResources(module, error);
  if (!set) SetLastError(error);
  return set;
}

// The string uID of its table block: pointer and length; false when there is none.
bool FindString(HINSTANCE module, UINT uID, const WCHAR*& text, WORD& length) {
  DWORD error = 0;
  const ResLanguage* block = Find(module, RT_STRING, MAKEINTRESOURCEW((uID >> 4) + 1), 0, error);
  if (!block) {
    SetLastError(error);
    return false;
  }
  size_t pos = 0;
  const unsigned index = uID & 15;
  for (unsigned i = 0;; ++i) {
    if (pos + 2 > block->size) break;
    WORD n;
    std::memcpy(&n, block->data + pos, sizeof n);
    if (pos + 2 + size_t{n} * 2 > block->size) break;
    if (i == index) {
      if (n == 0) break;
      text = reinterpret_cast<const WCHAR*>(block->data + pos + 2);
      length = n;
      return true;
    }
    pos += 2 + size_t{n} * 2;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return false;
}

}  // namespace

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  DWORD error = 0;
  const ResLanguage* l = Find(hModule, lpType, lpName, wLanguage, error);
  if (!l) {
    SetLastError(error);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(const_cast<ResLanguage*>(l));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const ResLanguage* l = Record(hModule, hResInfo);
  if (!l) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<uint8_t*>(l->data);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const ResLanguage* l = Record(hModule, hResInfo);
  if (!l) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return l->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

BOOL EnumResourceTypesW(HMODULE hModule, ENUMRESTYPEPROCW lpEnumFunc, LONG_PTR lParam) {
  auto set = Resources(hModule);
  if (!set) return FALSE;
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (set->types().empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  for (const auto& t : set->types()) {
    if (!lpEnumFunc(hModule, t.id.AsParam(), lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc, LONG_PTR lParam) {
  auto set = Resources(hModule);
  if (!set) return FALSE;
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ResType* t = set->FindType(kv::modules::ResIdFromParam(lpType));
  if (!t) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const auto& n : t->names) {
    if (!lpEnumFunc(hModule, lpType, n.id.AsParam(), lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL EnumResourceLanguagesW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, ENUMRESLANGPROCW lpEnumFunc,
                            LONG_PTR lParam) {
  auto set = Resources(hModule);
  if (!set) return FALSE;
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ResType* t = set->FindType(kv::modules::ResIdFromParam(lpType));
  if (!t) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  const ResName* n = set->FindName(*t, kv::modules::ResIdFromParam(lpName));
  if (!n) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  for (const auto& l : n->languages) {
    if (!lpEnumFunc(hModule, lpType, lpName, l.language, lParam)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* text = nullptr;
  WORD length = 0;
  if (!FindString(hInstance, uID, text, length)) {
    if (cchBufferMax > 0) lpBuffer[0] = 0;
    return 0;
  }
  if (cchBufferMax == 0) {
    std::memcpy(lpBuffer, &text, sizeof text);  // lpBuffer is really an LPCWSTR*
    return length;
  }
  const int n = length < cchBufferMax ? length : cchBufferMax - 1;
  std::memcpy(lpBuffer, text, static_cast<size_t>(n) * sizeof(WCHAR));
  lpBuffer[n] = 0;
  return n;
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const WCHAR* text = nullptr;
  WORD length = 0;
  if (!FindString(hInstance, uID, text, length)) {
    lpBuffer[0] = 0;
    return 0;
  }
  const std::string ansi = kv::modules::ToAnsi(std::u16string_view(text, length));
  const int n = static_cast<int>(ansi.size()) < cchBufferMax ? static_cast<int>(ansi.size()) : cchBufferMax - 1;
  std::memcpy(lpBuffer, ansi.data(), static_cast<size_t>(n));
  lpBuffer[n] = 0;
  return n;
}
