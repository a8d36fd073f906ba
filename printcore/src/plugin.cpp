/*
 * Loads a printer driver's user-interface plug-in DLLs and works out which ones to load.
 * PluginFilesFromIni turns the driver's INI files into an ordered list of paths. Bind takes one
 * such path, creates the plug-in's COM object through the DLL's class factory, questions it with
 * GetInfo, hands it the driver interfaces and asks for the size of its private device-mode part.
 * The resulting Plugin owns module and object until it is destroyed, and later device-mode
 * requests pass through its DevMode method.
 */
#include "printcore/plugin.h"

#include <cstring>

#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "printcore/core_driver.h"
#include "driver_files.h"
#include "narrow_text.h"

namespace kv::printcore {

namespace {

std::string Hex(HRESULT hr) {
  // The text needs 11 characters with its terminator: "0x", eight digits and the null.
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// Releases an interface pointer when it goes out of scope.
struct Ref {
  IUnknown* p = nullptr;
  ~Ref() {
    if (p != nullptr) p->Release();
  }
};

}  // namespace

std::unique_ptr<Plugin> Plugin::Bind(const std::u16string& path, CoreDriver& driver, HANDLE printer,
                                     std::string* error) {
  auto fail = [&](const std::string& text) -> std::unique_ptr<Plugin> {
    if (error != nullptr) *error = Narrow(path) + ": " + text;
    return nullptr;
  };
  // Held by a unique_ptr from the start, so each failing return below runs the destructor, which
  // releases whatever was already obtained.
  std::unique_ptr<Plugin> p(new Plugin());
  p->path_ = path;
  p->module_ = LoadLibraryW(path.c_str());
  if (p->module_ == nullptr) return fail("cannot be loaded (error " + std::to_string(GetLastError()) + ")");

  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(p->module_, "DllGetClassObject"));
  if (getClassObject == nullptr) return fail("has no DllGetClassObject");
  IClassFactory* factory = nullptr;
  HRESULT hr = getClassObject(kClsidOemUI, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr) || factory == nullptr) return fail("has no class factory for the plug-in object (" + Hex(hr) + ")");
  void* object = nullptr;
  // The newer interface is tried first and the older one is the fallback. When it succeeds, ui_
  // and ui2_ share one reference, which is why the destructor releases ui_ alone.
  hr = factory->CreateInstance(nullptr, IID_IPrintOemUI2, &object);
  if (SUCCEEDED(hr) && object != nullptr) {
    p->ui2_ = static_cast<IPrintOemUI2*>(object);
    p->ui_ = p->ui2_;
  } else {
    object = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IPrintOemUI, &object);
    if (SUCCEEDED(hr) && object != nullptr) p->ui_ = static_cast<IPrintOemUI*>(object);
  }
  // Released before the result is checked, so the factory does not leak when no object was
  // created.
  factory->Release();
  if (p->ui_ == nullptr) return fail("creates no plug-in object (" + Hex(hr) + ")");

  auto info = [&](DWORD mode, DWORD& value) {
    DWORD needed = 0;
    value = 0;
    return p->ui_->GetInfo(mode, &value, sizeof(value), &needed);
  };
  if (FAILED(hr = info(OEMGI_GETSIGNATURE, p->signature_))) return fail("GetInfo for the signature failed (" + Hex(hr) + ")");
  DWORD interfaceVersion = 0;
  if (FAILED(hr = info(OEMGI_GETINTERFACEVERSION, interfaceVersion)))
    return fail("GetInfo for the interface version failed (" + Hex(hr) + ")");
  if (interfaceVersion != PRINTER_OEMINTF_VERSION) return fail("speaks another interface version (" + Hex(static_cast<HRESULT>(interfaceVersion)) + ")");
  // Unlike the signature and interface version, these two answers are optional: a failure means
  // version 0 here and no helper interface below.
  if (FAILED(info(OEMGI_GETVERSION, p->version_))) p->version_ = 0;
  DWORD requested = 0;
  bool wantsHelper = SUCCEEDED(info(OEMGI_GETREQUESTEDHELPERINTERFACES, requested)) &&
                     (requested & OEMPUBLISH_IPRINTCOREHELPER) != 0;

  {
    // The local reference ends with this block. By COM rules a plug-in that keeps the interface
    // takes its own reference during the call.
    Ref driverUI{driver.NewDriverUI()};
    if (FAILED(hr = p->ui_->PublishDriverInterface(driverUI.p)))
      return fail("refused the driver interface (" + Hex(hr) + ")");
  }
  if (wantsHelper) {
    Ref helper{driver.NewCoreHelper()};
    if (FAILED(hr = p->ui_->PublishDriverInterface(helper.p)))
      return fail("refused the core helper interface (" + Hex(hr) + ")");
    p->coreHelper_ = true;
  }

  // With OEMDM_SIZE the plug-in reports its size in cbBufSize. A size too small for the standard
  // header is not taken over, because PrinterDriver reads that header from the start of each
  // plug-in part.
  OEMDMPARAM param{};
  if (SUCCEEDED(p->DevMode(OEMDM_SIZE, param, printer, driver.uiObject())) &&
      param.cbBufSize >= sizeof(OEM_DMEXTRAHEADER))
    p->devmodeSize_ = param.cbBufSize;
  return p;
}

Plugin::~Plugin() {
  // The object goes before the module, since the code of its Release lives in the DLL that
  // FreeLibrary may unmap.
  if (ui_ != nullptr) ui_->Release();
  if (module_ != nullptr) FreeLibrary(module_);
}

HRESULT Plugin::DevMode(DWORD mode, OEMDMPARAM& param, HANDLE printer, POEMUIOBJ driverObject) {
  // Fills the fields common to every mode; the caller sets the buffers and cbBufSize beforehand.
  param.cbSize = sizeof(OEMDMPARAM);
  param.pdriverobj = driverObject;
  param.hPrinter = printer;
  param.hModule = module_;
  return ui_->DevMode(mode, &param);
}

namespace {

std::u16string DecodeText(const std::string& bytes) {
  // A byte order mark selects the encoding: FF FE means little-endian UTF-16, EF BB BF means
  // UTF-8, and anything else is read in the ANSI code page. In UTF-16 the bytes 41 00 become u'A',
  // and an odd last byte is dropped.
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    std::u16string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      out.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return out;
  }
  UINT cp = CP_ACP;
  std::string_view text(bytes);
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    cp = CP_UTF8;
    text.remove_prefix(3);
  }
  // MultiByteToWideChar treats a length of zero as an error, so empty text returns early.
  if (text.empty()) return {};
  // The first call measures and the second converts. The length is passed explicitly, so no
  // terminator is counted; a failed measurement gives an empty string.
  int n = MultiByteToWideChar(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// Folds ASCII letters only, independent of locale, which is enough for the fixed names compared
// here.
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Carriage returns count as blanks because lines are split at the line feed alone.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t' || s.front() == u'\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
  return s;
}

bool EndsWithIni(std::u16string_view path) { return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), u".INI"); }

std::u16string Folder(const std::u16string& path) {
  // The result has no trailing separator: "C:\d\x.dll" gives "C:\d", and a bare file name gives an
  // empty string.
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace

std::vector<std::u16string> PluginFilesFromIni(const std::u16string& configFile,
                                               const std::vector<std::u16string>& dependentFiles,
                                               std::u16string* refused) {
  std::vector<std::u16string> out;
  std::u16string dir = Folder(configFile);
  for (const std::u16string& dep : dependentFiles) {
    if (!EndsWithIni(dep)) continue;
    std::string bytes;
    if (!ReadDriverFile(dep, bytes)) continue;
    std::u16string text = DecodeText(bytes);
    // OEMConfigFile<n> values of [OEMFiles], in the order of n.
    std::vector<std::pair<int, std::u16string>> found;
    bool inSection = false;
    size_t pos = 0;
    // The comparison includes the end, so a last line without a line feed is still read. For
    // "a\nb", pos runs 0, 2, 4 and the loop stops.
    while (pos <= text.size()) {
      size_t eol = text.find(u'\n', pos);
      if (eol == std::u16string::npos) eol = text.size();
      std::u16string_view line = Trim(std::u16string_view(text).substr(pos, eol - pos));
      pos = eol + 1;
      if (line.empty() || line.front() == u';') continue;
      if (line.front() == u'[') {
        size_t close = line.find(u']');
        // A header without a closing bracket ends the current section; blanks and case inside the
        // brackets do not matter.
        inSection = close != std::u16string_view::npos && EqualsNoCase(Trim(line.substr(1, close - 1)), u"OEMFiles");
        continue;
      }
      if (!inSection) continue;
      size_t eq = line.find(u'=');
      if (eq == std::u16string_view::npos) continue;
      std::u16string_view key = Trim(line.substr(0, eq));
      std::u16string_view value = Trim(line.substr(eq + 1));
      constexpr std::u16string_view kPrefix = u"OEMConfigFile";
      if (key.size() <= kPrefix.size() || !EqualsNoCase(key.substr(0, kPrefix.size()), kPrefix)) continue;
      int n = 0;
      bool digits = true;
      for (char16_t c : key.substr(kPrefix.size())) {
        // The limit is tested before the next digit is added, which keeps n far from overflow:
        // 10009 is accepted, 10010 is not.
        if (c < u'0' || c > u'9' || n > 1000) {
          digits = false;
          break;
        }
        n = n * 10 + (c - u'0');
      }
      // A plug-in is a file of the driver directory.
      if (!digits || value.empty()) continue;
      if (value.find_first_of(u"\\/:") != std::u16string_view::npos || value == u".." || value == u".") {
        // Keeps just the first refused name. The entry is skipped here, and PrinterDriver::Create
        // gives up when a name was reported.
        if (refused && refused->empty()) *refused = value;
        continue;
      }
      found.emplace_back(n, std::u16string(value));
    }
    // Sorts by number, not by text, so 10 follows 2. Entries with equal numbers are all kept, in
    // file order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, name] : found) out.push_back(dir.empty() ? name : dir + u"\\" + name);
    // The first INI file that yields a plug-in wins; later ones are not read.
    if (!out.empty()) break;
  }
  return out;
}

}  // namespace kv::printcore
