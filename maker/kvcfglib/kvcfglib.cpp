// KVCFGLIB: the maker's configuration library. It opens a printer's configuration (or a
// ticket, which is a configuration in a file of its own) for reading, level by level, and
// takes an export of a printer's settings into a copy of its configuration. It also
// serves a ticket conversion as its ticket manager, which only records the annotations.
//
// Buffers the library fills tell their room by their pre-fill: the caller hands them with
// every character but the last set to 0x0101 and the last one 0, so the length of the text
// found in them is the room less one. An answer that does not fit is not written, and the
// call answers 0.
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "config_location.h"
#include "config_text.h"
#include "kvcfglib/control.h"
#include "platform/wstr.h"

#define KVCFG_ENTRY KV_EXTERN_C KV_API

KVCFG_ENTRY INT WINAPI KCMStartConfig(LPCWSTR pszLocation, DWORD dwMode, LPWSTR pszStatus, DWORD dwReserved);
KVCFG_ENTRY HRESULT WINAPI DllRegisterServer(void);
KVCFG_ENTRY HRESULT WINAPI DllUnregisterServer(void);
KVCFG_ENTRY INT WINAPI KCMSetContext(LPCWSTR pszPath);
KVCFG_ENTRY INT WINAPI KCMEnumListToken(LPWSTR pszToken, LPWSTR pszList);
KVCFG_ENTRY INT WINAPI KCMGet(LPCWSTR pszFeature, LPWSTR pszValue);
KVCFG_ENTRY INT WINAPI KCMEnumFeatures(LPCWSTR pszFeature, LPWSTR pszList);
KVCFG_ENTRY INT WINAPI KCMGetContext(LPWSTR pszPath);
KVCFG_ENTRY INT WINAPI KCMGetNamedFeatureAttribute(LPCWSTR pszFeature, LPCWSTR pszAttribute, LPWSTR pszValue);
KVCFG_ENTRY INT WINAPI KCMStartExport(LPCWSTR pszPrinter, LPCWSTR pszKind, DWORD dwFlags);
KVCFG_ENTRY INT WINAPI KCMSet(LPCWSTR pszFeature, LPCWSTR pszValue);
KVCFG_ENTRY INT WINAPI KCMSetExport(LPCWSTR pszFeature, LPCWSTR pszValue);
KVCFG_ENTRY INT WINAPI KCMEndExport(void);
KVCFG_ENTRY HRESULT WINAPI KCMGetLastCOMError(void);
KVCFG_ENTRY INT WINAPI KCMGetContextPRV(LPWSTR pszPath);
KVCFG_ENTRY INT WINAPI KCMSetContextPRV(LPCWSTR pszPath);
KVCFG_ENTRY INT WINAPI KCMSetContextRelative(LPCWSTR pszFeature);
KVCFG_ENTRY INT WINAPI KCMEndConfig(void);
KVCFG_ENTRY HRESULT WINAPI StartAnnotation(LPCWSTR pszTicketPath, LPCWSTR pszPrinterName);
KVCFG_ENTRY HRESULT WINAPI Annotate(LPCWSTR pszFeature, LPCWSTR pszValue, DWORD dwFlag);
KVCFG_ENTRY HRESULT WINAPI EndAnnotation(LPCWSTR pszTicketPath);
KVCFG_ENTRY void WINAPI KvCfgFailAfter(DWORD dwEntry, DWORD cSucceed, LONG lResult);
KVCFG_ENTRY DWORD WINAPI KvCfgTakeLog(KVCFG_CALL* pCalls, DWORD cMax);
KVCFG_ENTRY void WINAPI KvCfgReset(void);

namespace {

using kvcfg::Context;
using kvcfg::Document;
using kvcfg::Feature;
using kvcfg::SameName;

// The text that stands for "no features here".
constexpr char16_t kNoFeatures[] = u"]@[";
constexpr char16_t kListSeparator = u'|';
constexpr WCHAR kPrefill = 0x0101;

// Where reading stands: a context of a document and the features entered below it.
struct Cursor {
  Document* document = nullptr;
  std::u16string context;
  std::vector<std::u16string> path;

  std::vector<Feature>* Level() const {
    if (!document) return nullptr;
    Context* c = document->Find(context);
    if (!c) return nullptr;
    std::vector<Feature>* level = &c->features;
    for (const std::u16string& name : path) {
      Feature* f = nullptr;
      for (Feature& candidate : *level)
        if (SameName(candidate.name, name)) f = &candidate;
      if (!f) return nullptr;
      level = &f->children;
    }
    return level;
  }
  Feature* Find(std::u16string_view name) const {
    std::vector<Feature>* level = Level();
    if (!level) return nullptr;
    for (Feature& f : *level)
      if (SameName(f.name, name)) return &f;
    return nullptr;
  }
};

// A list handed out by KCMEnumFeatures: all its names, and how far KCMEnumListToken took it.
struct List {
  std::vector<std::u16string> names;
  size_t next = 0;
};

struct Failure {
  DWORD succeed = 0;
  LONG result = 0;
};

struct State {
  std::recursive_mutex mutex;
  std::optional<Document> config;   // opened by KCMStartConfig
  std::optional<Document> factory;  // an export's configuration as it was
  std::optional<Document> current;  // and as the export changes it
  std::u16string exportPrinter;
  std::u16string exportConfiguration;
  Cursor cursor;
  std::map<const WCHAR*, List> lists;
  std::map<DWORD, Failure> failures;
  std::vector<KVCFG_CALL> log;
  HRESULT lastError = S_OK;
};

State& Shared() {
  static State state;
  return state;
}

void Copy(WCHAR* to, size_t cch, LPCWSTR from) {
  size_t i = 0;
  for (; from && from[i] && i + 1 < cch; ++i) to[i] = from[i];
  to[i] = 0;
}

// One call: its log entry, the failure made for it, and the room of its buffer.
class Call {
 public:
  Call(DWORD entry, LPCWSTR a = nullptr, LPCWSTR b = nullptr, DWORD number = 0, LPWSTR buffer = nullptr)
      : state_(Shared()), lock_(state_.mutex), buffer_(buffer) {
    entry_.dwEntry = entry;
    entry_.dwNumber = number;
    Copy(entry_.szArg[0], kKvCfgLogChars, a);
    Copy(entry_.szArg[1], kKvCfgLogChars, b);
    if (buffer) {
      size_t n = 0;
      bool prefilled = true;
      while (buffer[n]) prefilled = prefilled && buffer[n] == kPrefill, ++n;
      room_ = n + 1;
      entry_.cchRoom = static_cast<DWORD>(room_);
      entry_.bPrefilled = prefilled ? 1 : 0;
    }
    auto it = state_.failures.find(entry);
    if (it != state_.failures.end()) {
      if (it->second.succeed == 0)
        failed_ = true;
      else
        --it->second.succeed;
    }
  }
  ~Call() {
    if (buffer_) Copy(entry_.szOut, kKvCfgLogChars, buffer_);
    state_.log.push_back(entry_);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  State& state() { return state_; }
  // The entry is made to fail: the caller answers Failed() at once.
  bool failed() const { return failed_; }
  LONG Failed() {
    entry_.lResult = state_.failures[entry_.dwEntry].result;
    return entry_.lResult;
  }
  LONG Answer(LONG result) {
    entry_.lResult = result;
    return result;
  }
  // Writes the text when it fits the buffer's room.
  bool Fill(std::u16string_view text) {
    if (!buffer_ || text.size() + 1 > room_) return false;
    std::memcpy(buffer_, text.data(), text.size() * sizeof(WCHAR));
    buffer_[text.size()] = 0;
    return true;
  }
  size_t room() const { return room_; }

 private:
  State& state_;
  std::lock_guard<std::recursive_mutex> lock_;
  KVCFG_CALL entry_{};
  LPWSTR buffer_;
  size_t room_ = 0;
  bool failed_ = false;
};

std::u16string Text(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// "Context/Feature/..." into its parts; empty parts (a trailing "/") are skipped.
std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  while (!path.empty()) {
    const size_t slash = path.find(u'/');
    if (slash != 0) parts.emplace_back(path.substr(0, slash));
    if (slash == std::u16string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The document that reading goes to: the open configuration, else the export's current one.
Document* Reading(State& s) {
  if (s.config) return &*s.config;
  if (s.current) return &*s.current;
  return nullptr;
}

bool Select(State& s, Document* document, const std::vector<std::u16string>& parts) {
  if (!document || parts.empty()) return false;
  Cursor c{document, parts[0], {parts.begin() + 1, parts.end()}};
  if (!c.Level()) return false;
  s.cursor = c;
  return true;
}

bool LoadDocument(const std::u16string& path, Document& out, std::string& why) {
  std::string text;
  if (!kvcfg::ReadWholeFile(path, kvcfg::kMaxFileBytes, text)) {
    why = "cannot read " + kvcfg::ToUtf8(path);
    return false;
  }
  return kvcfg::Parse(text, out, &why);
}

}  // namespace

INT WINAPI KCMStartConfig(LPCWSTR pszLocation, DWORD dwMode, LPWSTR pszStatus, DWORD) {
  Call call(KVCFG_KCMStartConfig, pszLocation, nullptr, dwMode, pszStatus);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  s.config.reset();
  s.cursor = Cursor{};
  s.lists.clear();
  std::u16string path;
  std::string why;
  // Mode 4 opens a ticket; the other modes the configuration of the printer named.
  if (dwMode == 4) {
    path = Text(pszLocation);
  } else if (!kvcfg::FindPrinterConfiguration(Text(pszLocation), path, nullptr)) {
    why = "no configuration for " + kvcfg::ToUtf8(Text(pszLocation));
  }
  Document document;
  if (why.empty() && !path.empty() && LoadDocument(path, document, why)) {
    s.config = std::move(document);
    call.Fill(u"OK");
    return call.Answer(1);
  }
  if (why.empty()) why = "no location";
  std::u16string status;
  kvcfg::FromUtf8(why, status);
  if (status.size() + 1 > call.room()) status.resize(call.room() > 0 ? call.room() - 1 : 0);
  call.Fill(status);
  return call.Answer(0);
}

HRESULT WINAPI DllRegisterServer(void) {
  Call call(KVCFG_DllRegisterServer);
  if (call.failed()) return call.Failed();
  return call.Answer(S_OK);
}

HRESULT WINAPI DllUnregisterServer(void) {
  Call call(KVCFG_DllUnregisterServer);
  if (call.failed()) return call.Failed();
  return call.Answer(S_OK);
}

INT WINAPI KCMSetContext(LPCWSTR pszPath) {
  Call call(KVCFG_KCMSetContext, pszPath);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  return call.Answer(Select(s, Reading(s), SplitPath(Text(pszPath))) ? 1 : 0);
}

INT WINAPI KCMSetContextRelative(LPCWSTR pszFeature) {
  Call call(KVCFG_KCMSetContextRelative, pszFeature);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  if (!s.cursor.Find(Text(pszFeature))) return call.Answer(0);
  s.cursor.path.push_back(Text(pszFeature));
  return call.Answer(1);
}

INT WINAPI KCMSetContextPRV(LPCWSTR pszPath) {
  Call call(KVCFG_KCMSetContextPRV, pszPath);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  std::vector<std::u16string> parts = SplitPath(Text(pszPath));
  if (parts.size() < 2) return call.Answer(0);
  Document* document = SameName(parts[0], u"factory") ? (s.factory ? &*s.factory : nullptr)
                       : SameName(parts[0], u"current") ? (s.current ? &*s.current : nullptr)
                                                         : nullptr;
  parts.erase(parts.begin());
  return call.Answer(Select(s, document, parts) ? 1 : 0);
}

INT WINAPI KCMGetContext(LPWSTR pszPath) {
  Call call(KVCFG_KCMGetContext, nullptr, nullptr, 0, pszPath);
  if (call.failed()) return call.Failed();
  const Cursor& c = call.state().cursor;
  if (!c.document) return call.Answer(0);
  std::u16string path = c.context;
  for (const std::u16string& p : c.path) path += u"/" + p;
  return call.Answer(call.Fill(path) ? 1 : 0);
}

INT WINAPI KCMGetContextPRV(LPWSTR pszPath) {
  Call call(KVCFG_KCMGetContextPRV, nullptr, nullptr, 0, pszPath);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  const Cursor& c = s.cursor;
  if (!c.document || (c.document != (s.factory ? &*s.factory : nullptr) &&
                      c.document != (s.current ? &*s.current : nullptr)))
    return call.Answer(0);
  std::u16string path = (s.factory && c.document == &*s.factory ? u"factory/" : u"current/") + c.context + u"/";
  for (const std::u16string& p : c.path) path += p + u"/";
  return call.Answer(call.Fill(path) ? 1 : 0);
}

INT WINAPI KCMEnumFeatures(LPCWSTR pszFeature, LPWSTR pszList) {
  Call call(KVCFG_KCMEnumFeatures, pszFeature, nullptr, 0, pszList);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  const std::vector<Feature>* level = nullptr;
  if (!pszFeature || !*pszFeature) {
    level = s.cursor.Level();
  } else if (const Feature* f = s.cursor.Find(pszFeature)) {
    level = &f->children;
  }
  if (!level || !pszList) return call.Answer(0);
  List list;
  std::u16string text;
  for (const Feature& f : *level) {
    list.names.push_back(f.name);
    // The buffer shows the names that fit; the library keeps them all.
    const size_t more = f.name.size() + (text.empty() ? 0 : 1);
    if (text.size() + more + 1 <= call.room()) {
      if (!text.empty()) text += kListSeparator;
      text += f.name;
    }
  }
  if (list.names.empty()) text = kNoFeatures;
  if (!call.Fill(text)) return call.Answer(0);
  s.lists[pszList] = std::move(list);
  return call.Answer(1);
}

INT WINAPI KCMEnumListToken(LPWSTR pszToken, LPWSTR pszList) {
  Call call(KVCFG_KCMEnumListToken, pszList, nullptr, 0, pszToken);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  auto it = s.lists.find(pszList);
  if (it == s.lists.end() || it->second.next >= it->second.names.size()) return call.Answer(0);
  if (!call.Fill(it->second.names[it->second.next])) return call.Answer(0);
  ++it->second.next;
  return call.Answer(1);
}

INT WINAPI KCMGet(LPCWSTR pszFeature, LPWSTR pszValue) {
  Call call(KVCFG_KCMGet, pszFeature, nullptr, 0, pszValue);
  if (call.failed()) return call.Failed();
  const Feature* f = call.state().cursor.Find(Text(pszFeature));
  if (!f || !f->has_value) return call.Answer(0);
  return call.Answer(call.Fill(f->value) ? 1 : 0);
}

INT WINAPI KCMGetNamedFeatureAttribute(LPCWSTR pszFeature, LPCWSTR pszAttribute, LPWSTR pszValue) {
  Call call(KVCFG_KCMGetNamedFeatureAttribute, pszFeature, pszAttribute, 0, pszValue);
  if (call.failed()) return call.Failed();
  const Feature* f = call.state().cursor.Find(Text(pszFeature));
  if (!f) return call.Answer(0);
  const std::u16string* value = f->Attribute(Text(pszAttribute));
  // A feature is locked only when its configuration says so.
  if (!value && SameName(Text(pszAttribute), u"Lock")) return call.Answer(call.Fill(u"False") ? 1 : 0);
  if (!value) return call.Answer(0);
  return call.Answer(call.Fill(*value) ? 1 : 0);
}

INT WINAPI KCMSet(LPCWSTR pszFeature, LPCWSTR pszValue) {
  Call call(KVCFG_KCMSet, pszFeature, pszValue);
  if (call.failed()) return call.Failed();
  Feature* f = call.state().cursor.Find(Text(pszFeature));
  if (!f || !pszValue || kv_wcslen(pszValue) > kvcfg::kMaxValueChars) return call.Answer(0);
  f->has_value = true;
  f->value = pszValue;
  return call.Answer(1);
}

INT WINAPI KCMEndConfig(void) {
  Call call(KVCFG_KCMEndConfig);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  const bool open = s.config.has_value();
  s.config.reset();
  s.cursor = Cursor{};
  s.lists.clear();
  return call.Answer(open ? 1 : 0);
}

INT WINAPI KCMStartExport(LPCWSTR pszPrinter, LPCWSTR pszKind, DWORD dwFlags) {
  Call call(KVCFG_KCMStartExport, pszPrinter, pszKind, dwFlags);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  s.factory.reset();
  s.current.reset();
  s.cursor = Cursor{};
  s.lists.clear();
  if (!pszKind || kv_wcsicmp(pszKind, u"KCM_DRIVER") != 0) return call.Answer(0);
  std::u16string path;
  std::string why;
  Document document;
  if (!kvcfg::FindPrinterConfiguration(Text(pszPrinter), path, nullptr) || !LoadDocument(path, document, why))
    return call.Answer(0);
  s.factory = document;
  s.current = std::move(document);
  s.exportPrinter = Text(pszPrinter);
  s.exportConfiguration = path;
  return call.Answer(1);
}

INT WINAPI KCMSetExport(LPCWSTR pszFeature, LPCWSTR pszValue) {
  Call call(KVCFG_KCMSetExport, pszFeature, pszValue);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  if (!s.current || s.cursor.document != &*s.current || !pszValue || kv_wcslen(pszValue) > kvcfg::kMaxValueChars)
    return call.Answer(0);
  Feature* f = s.cursor.Find(Text(pszFeature));
  if (!f) return call.Answer(0);
  // A feature that lists its values takes only those.
  if (const std::u16string* values = f->Attribute(u"Values")) {
    bool allowed = false;
    std::u16string_view rest = *values;
    while (!allowed) {
      const size_t bar = rest.find(u'|');
      allowed = SameName(rest.substr(0, bar), pszValue);
      if (bar == std::u16string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    if (!allowed) return call.Answer(0);
  }
  f->has_value = true;
  f->value = pszValue;
  return call.Answer(1);
}

INT WINAPI KCMEndExport(void) {
  Call call(KVCFG_KCMEndExport);
  if (call.failed()) return call.Failed();
  State& s = call.state();
  if (!s.current) return call.Answer(0);
  std::u16string path;
  bool record = false;
  bool written = kvcfg::FindExportDestination(s.exportPrinter, s.exportConfiguration, path, &record) &&
                 kvcfg::WriteWholeFile(path, kvcfg::Write(*s.current));
  if (written && record) written = kvcfg::RecordPrinterConfiguration(s.exportPrinter, path);
  s.factory.reset();
  s.current.reset();
  s.cursor = Cursor{};
  s.lists.clear();
  return call.Answer(written ? 1 : 0);
}

HRESULT WINAPI KCMGetLastCOMError(void) {
  Call call(KVCFG_KCMGetLastCOMError);
  if (call.failed()) return call.Failed();
  return call.Answer(call.state().lastError);
}

HRESULT WINAPI StartAnnotation(LPCWSTR pszTicketPath, LPCWSTR pszPrinterName) {
  Call call(KVCFG_StartAnnotation, pszTicketPath, pszPrinterName);
  if (call.failed()) return call.Failed();
  return call.Answer(S_OK);
}

HRESULT WINAPI Annotate(LPCWSTR pszFeature, LPCWSTR pszValue, DWORD dwFlag) {
  Call call(KVCFG_Annotate, pszFeature, pszValue, dwFlag);
  if (call.failed()) return call.Failed();
  return call.Answer(S_OK);
}

HRESULT WINAPI EndAnnotation(LPCWSTR pszTicketPath) {
  Call call(KVCFG_EndAnnotation, pszTicketPath);
  if (call.failed()) return call.Failed();
  return call.Answer(S_OK);
}

void WINAPI KvCfgFailAfter(DWORD dwEntry, DWORD cSucceed, LONG lResult) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.failures[dwEntry] = Failure{cSucceed, lResult};
}

DWORD WINAPI KvCfgTakeLog(KVCFG_CALL* pCalls, DWORD cMax) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  if (!pCalls) return static_cast<DWORD>(s.log.size());
  const DWORD n = static_cast<DWORD>(std::min<size_t>(cMax, s.log.size()));
  std::memcpy(pCalls, s.log.data(), n * sizeof(KVCFG_CALL));
  s.log.erase(s.log.begin(), s.log.begin() + n);
  return n;
}

void WINAPI KvCfgReset(void) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.failures.clear();
  s.log.clear();
  s.config.reset();
  s.factory.reset();
  s.current.reset();
  s.cursor = Cursor{};
  s.lists.clear();
}
