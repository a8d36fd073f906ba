// KVEVTLIB: the dialogs that the plug-in shows through the maker's dialog module. This
// stand-in shows nothing: it records what it was given and answers from its script.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "kvevtlib/control.h"
#include "kvevtlib/warning_dialog_info.h"

KV_EXTERN_C KV_API DWORD WINAPI IShowWarningDialog(HANDLE hPrinter, WarningDialogInfo info);
KV_EXTERN_C KV_API DWORD WINAPI VJobStorageDialog(LPVOID pRequest);
KV_EXTERN_C KV_API DWORD WINAPI VDisplayDialog(LPVOID pRequest, DWORD dwArgument);
KV_EXTERN_C KV_API void WINAPI KvEvtSetAnswers(DWORD dwEntry, const DWORD* pAnswers, DWORD cAnswers, DWORD dwThen);
KV_EXTERN_C KV_API DWORD WINAPI KvEvtTakeLog(KVEVT_CALL* pCalls, DWORD cMax);
KV_EXTERN_C KV_API void WINAPI KvEvtReset(void);

namespace {

// Answers in next are used up from the front before then applies. The default of 1 also serves an
// entry that no script has named, because operator[] creates its Script on first use.
struct Script {
  std::deque<DWORD> next;
  DWORD then = 1;
};

struct State {
  std::mutex mutex;
  std::map<DWORD, Script> scripts;
  std::vector<KVEVT_CALL> log;
};

// The state is built on the first call and shared by the module's exports. Callers must lock its
// mutex before touching scripts or log.
State& Shared() {
  static State state;
  return state;
}

// Picks the answer and logs the call under one lock, so the log order matches the order in which
// answers were used up. With answers 2, 6 and then 1, four calls answer 2, 6, 1, 1. A non-null
// record must have size readable bytes, and size may not exceed the 2720 bytes of
// KVEVT_CALL::record.
DWORD Record(DWORD entry, HANDLE printer, DWORD argument, const void* record, DWORD size) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  Script& script = s.scripts[entry];
  DWORD answer = script.then;
  if (!script.next.empty()) {
    answer = script.next.front();
    script.next.pop_front();
  }
  // Zeroed first, so a null request leaves cbRecord at 0 and a shorter record, such as the
  // 1072-byte one, is followed by zeros.
  KVEVT_CALL call{};
  call.dwEntry = entry;
  call.dwAnswer = answer;
  call.hPrinter = printer;
  call.dwArgument = argument;
  if (record) {
    call.cbRecord = size;
    std::memcpy(call.record, record, size);
  }
  s.log.push_back(call);
  return answer;
}

}  // namespace

DWORD WINAPI IShowWarningDialog(HANDLE hPrinter, WarningDialogInfo info) {
  static_assert(sizeof(info) == kKvEvtWarningRecordBytes);
  return Record(KVEVT_WARNING_DIALOG, hPrinter, 0, &info, sizeof(info));
}

DWORD WINAPI VJobStorageDialog(LPVOID pRequest) {
  return Record(KVEVT_JOB_STORAGE_DIALOG, nullptr, 0, pRequest, kKvEvtJobStorageRecordBytes);
}

DWORD WINAPI VDisplayDialog(LPVOID pRequest, DWORD dwArgument) {
  return Record(KVEVT_DISPLAY_DIALOG, nullptr, dwArgument, pRequest, kKvEvtDisplayRecordBytes);
}

void WINAPI KvEvtSetAnswers(DWORD dwEntry, const DWORD* pAnswers, DWORD cAnswers, DWORD dwThen) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  Script& script = s.scripts[dwEntry];
  // Answers left from an earlier script are dropped; with pAnswers null, dwThen applies from the
  // next call.
  script.next.clear();
  if (pAnswers) script.next.assign(pAnswers, pAnswers + cAnswers);
  script.then = dwThen;
}

DWORD WINAPI KvEvtTakeLog(KVEVT_CALL* pCalls, DWORD cMax) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  if (!pCalls) return static_cast<DWORD>(s.log.size());
  // With 5 calls logged and cMax 3, three are copied and erased and two stay for the next take.
  // The lock spans both steps, so a call arriving meanwhile is neither lost nor copied twice.
  const DWORD n = static_cast<DWORD>(std::min<size_t>(cMax, s.log.size()));
  std::copy_n(s.log.begin(), n, pCalls);
  s.log.erase(s.log.begin(), s.log.begin() + n);
  return n;
}

void WINAPI KvEvtReset(void) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.scripts.clear();
  s.log.clear();
}
