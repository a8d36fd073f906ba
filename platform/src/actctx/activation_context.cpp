// CreateActCtxW and friends: contexts are reference-counted records of a manifest;
// each thread keeps its own stack of activations.
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "manifest.h"
#include "platform/actctx.h"
#include "platform/host/actctx.h"
#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/resources.h"

namespace {

struct Context {
  std::atomic<long> refs{1};
  kv::actctx::Manifest manifest;
};

// Live contexts, so that a stale or foreign handle is recognised instead of followed.
class ContextTable {
 public:
  static ContextTable& Instance() {
    // Never destroyed: a module unloaded while the process exits still releases its
    // contexts.
    static auto* table = new ContextTable;
    return *table;
  }
  void Add(Context* c) {
    std::lock_guard lock(mutex_);
    live_.insert(c);
  }
  // Adds a reference to a live context; false for any other handle.
  bool AddRef(HANDLE h) {
    std::lock_guard lock(mutex_);
    auto* c = static_cast<Context*>(h);
    if (!live_.count(c)) return false;
    ++c->refs;
    return true;
  }
  void Release(HANDLE h) {
    Context* dead = nullptr;
    {
      std::lock_guard lock(mutex_);
      auto* c = static_cast<Context*>(h);
      if (!live_.count(c)) return;
      if (--c->refs == 0) {
        live_.erase(c);
        dead = c;
      }
    }
    delete dead;
  }
  template <typename F>
  bool With(HANDLE h, F&& f) {
    std::lock_guard lock(mutex_);
    auto* c = static_cast<Context*>(h);
    if (!live_.count(c)) return false;
    f(*c);
    return true;
  }
  HANDLE process_default = nullptr;
  std::mutex& mutex() { return mutex_; }

 private:
  std::mutex mutex_;
  std::unordered_set<Context*> live_;
};

struct Frame {
  HANDLE context;  // NULL: the process default
  ULONG_PTR cookie;
};
thread_local std::vector<Frame> t_stack;
std::atomic<ULONG_PTR> g_next_cookie{1};

bool Fits(const ACTCTXW* a, size_t field_end) { return a->cbSize >= field_end; }

// The manifest bytes of resource `name` (type RT_MANIFEST) of a module, or the error.
DWORD ReadResource(HMODULE module, LPCWSTR name, std::vector<unsigned char>& bytes) {
  HRSRC r = FindResourceW(module, name, RT_MANIFEST);
  if (!r) return GetLastError();
  HGLOBAL g = LoadResource(module, r);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p) return GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND);
  const auto* b = static_cast<const unsigned char*>(p);
  bytes.assign(b, b + SizeofResource(module, r));
  return 0;
}

DWORD ReadManifestFile(LPCWSTR path, std::vector<unsigned char>& bytes) {
  size_t n = 0;
  while (path[n]) ++n;
  const std::string host = kv::host::ToHostPath(std::u16string_view(path, n));
  if (host.empty()) return ERROR_PATH_NOT_FOUND;
  std::ifstream in(host, std::ios::binary);
  if (!in) return ERROR_FILE_NOT_FOUND;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return 0;
}

DWORD ReadManifest(const ACTCTXW* a, std::vector<unsigned char>& bytes) {
  const bool by_name = (a->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0;
  LPCWSTR name = by_name ? a->lpResourceName : MAKEINTRESOURCEW(CREATEPROCESS_MANIFEST_RESOURCE_ID);
  if (by_name && !name) return ERROR_INVALID_PARAMETER;
  if (a->dwFlags & ACTCTX_FLAG_HMODULE_VALID) return ReadResource(a->hModule, name, bytes);
  HMODULE module = LoadLibraryExW(a->lpSource, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    const DWORD error = GetLastError();
    // A source that is no module is a manifest file, unless a resource was asked for.
    if (by_name || error != ERROR_BAD_EXE_FORMAT) return error;
    return ReadManifestFile(a->lpSource, bytes);
  }
  const DWORD error = ReadResource(module, name, bytes);
  FreeLibrary(module);
  return error;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

int MajorVersion(const std::u16string& version) {
  int major = 0;
  for (char16_t c : version) {
    if (c < u'0' || c > u'9') break;
    major = major * 10 + (c - u'0');
    if (major > 100000) break;
  }
  return major;
}

bool EqualNoCase(const std::u16string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char16_t x = a[i], y = static_cast<unsigned char>(b[i]);
    if (x >= u'A' && x <= u'Z') x += 32;
    if (y >= u'A' && y <= u'Z') y += 32;
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

HANDLE CreateActCtxW(PCACTCTXW pActCtx) {
  constexpr DWORD kKnown = ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID | ACTCTX_FLAG_LANGID_VALID |
                           ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID |
                           ACTCTX_FLAG_SET_PROCESS_DEFAULT | ACTCTX_FLAG_APPLICATION_NAME_VALID |
                           ACTCTX_FLAG_HMODULE_VALID;
  if (!pActCtx || !Fits(pActCtx, offsetof(ACTCTXW, lpSource) + sizeof(LPCWSTR)) || (pActCtx->dwFlags & ~kKnown))
    return Fail(ERROR_INVALID_PARAMETER);
  const DWORD flags = pActCtx->dwFlags;
  if (((flags & ACTCTX_FLAG_RESOURCE_NAME_VALID) && !Fits(pActCtx, offsetof(ACTCTXW, lpApplicationName))) ||
      ((flags & ACTCTX_FLAG_HMODULE_VALID) && !Fits(pActCtx, sizeof(ACTCTXW))) ||
      ((flags & ACTCTX_FLAG_APPLICATION_NAME_VALID) && !Fits(pActCtx, offsetof(ACTCTXW, hModule))) ||
      ((flags & ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID) && !Fits(pActCtx, offsetof(ACTCTXW, lpResourceName))))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!(flags & ACTCTX_FLAG_HMODULE_VALID) && !pActCtx->lpSource) return Fail(ERROR_INVALID_PARAMETER);

  std::vector<unsigned char> bytes;
  if (const DWORD error = ReadManifest(pActCtx, bytes)) return Fail(error);
  auto context = std::make_unique<Context>();
  if (const DWORD error = kv::actctx::ParseManifest(bytes.data(), bytes.size(), context->manifest))
    return Fail(error);

  auto& table = ContextTable::Instance();
  Context* c = context.release();
  table.Add(c);
  // The process default holds a reference of its own; it is set once.
  if (flags & ACTCTX_FLAG_SET_PROCESS_DEFAULT) {
    bool already = false;
    {
      std::lock_guard lock(table.mutex());
      already = table.process_default != nullptr;
      if (!already) {
        ++c->refs;
        table.process_default = c;
      }
    }
    if (already) {
      table.Release(c);
      return Fail(ERROR_SXS_PROCESS_DEFAULT_ALREADY_SET);
    }
  }
  return c;
}

void AddRefActCtx(HANDLE hActCtx) {
  if (hActCtx && hActCtx != INVALID_HANDLE_VALUE) ContextTable::Instance().AddRef(hActCtx);
}

void ReleaseActCtx(HANDLE hActCtx) {
  if (hActCtx && hActCtx != INVALID_HANDLE_VALUE) ContextTable::Instance().Release(hActCtx);
}

BOOL ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie) {
  if (!lpCookie || hActCtx == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hActCtx && !ContextTable::Instance().AddRef(hActCtx)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ULONG_PTR cookie = g_next_cookie++;
  t_stack.push_back({hActCtx, cookie});
  *lpCookie = cookie;
  return TRUE;
}

BOOL DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie) {
  if (dwFlags & ~static_cast<DWORD>(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size_t at = t_stack.size();
  while (at > 0 && t_stack[at - 1].cookie != ulCookie) --at;
  if (at == 0) {
    SetLastError(ERROR_SXS_INVALID_DEACTIVATION);
    return FALSE;
  }
  if (at != t_stack.size() && !(dwFlags & DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION)) {
    SetLastError(ERROR_SXS_EARLY_DEACTIVATION);
    return FALSE;
  }
  while (t_stack.size() >= at) {
    ReleaseActCtx(t_stack.back().context);
    t_stack.pop_back();
  }
  return TRUE;
}

BOOL GetCurrentActCtx(HANDLE* lphActCtx) {
  if (!lphActCtx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lphActCtx = nullptr;
  if (!t_stack.empty() && t_stack.back().context && ContextTable::Instance().AddRef(t_stack.back().context))
    *lphActCtx = t_stack.back().context;
  return TRUE;
}

namespace kv::host {

bool DescribeActCtx(HANDLE context, AssemblyIdentity* identity, std::vector<AssemblyIdentity>* dependencies) {
  return ContextTable::Instance().With(context, [&](const Context& c) {
    if (identity) *identity = c.manifest.identity;
    if (dependencies) *dependencies = c.manifest.dependencies;
  });
}

long ActCtxRefCount(HANDLE context) {
  long refs = 0;
  ContextTable::Instance().With(context, [&](const Context& c) { refs = c.refs.load(); });
  return refs;
}

bool CommonControlsV6Active() {
  auto& table = ContextTable::Instance();
  HANDLE active = nullptr;
  if (!t_stack.empty()) {
    active = t_stack.back().context;
  }
  if (!active) {
    std::lock_guard lock(table.mutex());
    active = table.process_default;
  }
  bool v6 = false;
  table.With(active, [&](const Context& c) {
    for (const auto& dep : c.manifest.dependencies)
      if (EqualNoCase(dep.name, "Microsoft.Windows.Common-Controls") && MajorVersion(dep.version) >= 6) v6 = true;
  });
  return v6;
}

void ResetProcessDefaultActCtx() {
  auto& table = ContextTable::Instance();
  HANDLE old = nullptr;
  {
    std::lock_guard lock(table.mutex());
    old = table.process_default;
    table.process_default = nullptr;
  }
  ReleaseActCtx(old);
}

}  // namespace kv::host
