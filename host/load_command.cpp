// kvhost load: loads the plug-in as the core driver does, creates its two objects
// through the class factory and shows what GetInfo answers.
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "cli.h"
#include "plugin_ids.h"
#include "platform/com.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/printoem.h"

namespace kvhost {
namespace {

std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// HRESULT is signed; the cast gives the usual eight-digit form, such as 0x80004005.
std::string HResultText(HRESULT hr) { return Hex(static_cast<DWORD>(hr)); }

// Releases a COM pointer when it goes out of scope.
template <class T>
struct ComRef {
  // Null until a call fills it, so a failed creation leaves nothing to release.
  T* p = nullptr;
  ComRef() = default;
  // Not copyable, because two holders of one pointer would release it twice.
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p) p->Release();
  }
  // For a call that returns an interface through a void**. It does not release a pointer already
  // held, so it is meant for an empty ComRef.
  void** out() { return reinterpret_cast<void**>(&p); }
};

// Frees the module when it goes out of scope.
struct ModuleRef {
  HMODULE h = nullptr;
  ~ModuleRef() {
    if (h) FreeLibrary(h);
  }
};

// Only for modes whose answer is a single DWORD. A failure becomes a CommandError that names the
// value through `what`.
DWORD GetInfoValue(IPrintOemUI2* plugin, DWORD mode, const char* what) {
  DWORD value = 0;
  DWORD needed = 0;
  HRESULT hr = plugin->GetInfo(mode, &value, sizeof(value), &needed);
  if (FAILED(hr)) throw CommandError(std::string("GetInfo for the ") + what + " failed: " + HResultText(hr));
  return value;
}

// Works on the module alone and leaves the state directory untouched. Each failed step throws, and
// the scoped holders then release what was obtained so far.
int RunLoad(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"module"});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument '" + parsed.positional.front() + "'");
  std::string path = std::string(KV_BUILD_MODULE_DIR) + "/" + kPluginFileName;
  if (const std::string* module = parsed.Find("module")) path = *module;
  std::ostream& out = *ctx.out;

  // Declared outside the blocks below, so that the library is freed after the objects are
  // released, also when an error is thrown. Releasing an object runs code inside the module.
  ModuleRef module;
  module.h = LoadLibraryW(ToUtf16(path).c_str());
  if (!module.h) throw CommandError("cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
  out << "module: " << path << "\n";

  // Both entry points are looked up before any object exists, so a module lacking one is refused
  // early.
  auto get_class_object = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module.h, "DllGetClassObject"));
  auto can_unload_now = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module.h, "DllCanUnloadNow"));
  if (!get_class_object || !can_unload_now)
    throw CommandError(path + " does not export DllGetClassObject and DllCanUnloadNow");

  {
    // The block ends the objects' lives before DllCanUnloadNow is asked. The plug-in object goes
    // first and its factory after it, in reverse order of declaration.
    ComRef<IClassFactory> factory;
    HRESULT hr = get_class_object(kClsidOemUi, IID_IClassFactory, factory.out());
    if (FAILED(hr)) throw CommandError("DllGetClassObject for the plug-in failed: " + HResultText(hr));
    ComRef<IPrintOemUI2> plugin;
    hr = factory.p->CreateInstance(nullptr, IID_IPrintOemUI2, plugin.out());
    if (FAILED(hr)) throw CommandError("creating the plug-in object failed: " + HResultText(hr));

    DWORD signature = GetInfoValue(plugin.p, OEMGI_GETSIGNATURE, "signature");
    // The extra zero byte ends the text, as the four bytes of the signature bring no terminator.
    char signature_text[sizeof(signature) + 1] = {};
    std::memcpy(signature_text, &signature, sizeof(signature));
    out << "signature: " << signature_text << "\n";
    out << "interface version: " << Hex(GetInfoValue(plugin.p, OEMGI_GETINTERFACEVERSION, "interface version"))
        << "\n";
    out << "plug-in version: " << Hex(GetInfoValue(plugin.p, OEMGI_GETVERSION, "plug-in version")) << "\n";
    // The answer is a bit mask. Only the IPrintCoreHelper bit is named; others can be seen in the
    // hexadecimal value.
    DWORD helpers = 0;
    hr = plugin.p->GetInfo(OEMGI_GETREQUESTEDHELPERINTERFACES, &helpers, sizeof(helpers), nullptr);
    if (FAILED(hr)) throw CommandError("GetInfo for the helper interfaces failed: " + HResultText(hr));
    out << "requested helpers: " << Hex(helpers)
        << ((helpers & OEMPUBLISH_IPRINTCOREHELPER) ? " (IPrintCoreHelper)" : "") << "\n";
  }
  {
    // The print-ticket provider is a second class of the same module and needs a factory of its
    // own.
    ComRef<IClassFactory> factory;
    HRESULT hr = get_class_object(kClsidOemPtProvider, IID_IClassFactory, factory.out());
    if (FAILED(hr)) throw CommandError("DllGetClassObject for the print-ticket provider failed: " + HResultText(hr));
    ComRef<IPrintOemPrintTicketProvider> provider;
    hr = factory.p->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, provider.out());
    if (FAILED(hr)) throw CommandError("creating the print-ticket provider failed: " + HResultText(hr));
    out << "print-ticket provider: created\n";
  }
  // Everything created above has been released by now, so an answer other than S_OK means the
  // module still counts an object or a lock. The command then exits with 1, though every line was
  // printed.
  HRESULT hr = can_unload_now();
  out << "can unload now: " << (hr == S_OK ? "yes" : "no") << "\n";
  return hr == S_OK ? 0 : 1;
}

}  // namespace

KV_HOST_COMMAND("load", "[--module PATH]",
                "load KVDRVUI.DLL (from the build, or PATH), create its objects and show GetInfo's answers",
                RunLoad);

}  // namespace kvhost
