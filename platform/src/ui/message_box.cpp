// Message boxes answered by the host's script, and their log.
#include <deque>
#include <mutex>

#include "platform/codepage.h"
#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "ui/ui_internal.h"

namespace {

using kv::host::MessageBoxCall;

// Answers message boxes from a script instead of showing them. MessageBoxW asks the host's handler
// first, then the queue of prepared answers, then falls back to the type's default, and logs the
// call with the answer given. The A and Ex forms convert their arguments and end in the same
// function. Handler, answers and log share one object and its mutex, which is released while the
// handler runs.
struct Boxes {
  std::mutex mu;
  kv::host::MessageBoxHandler handler;
  std::deque<int> answers;
  std::vector<MessageBoxCall> log;
};

Boxes& B() {
  static auto* boxes = new Boxes;
  return *boxes;
}

std::u16string Widen(LPCSTR text) {
  // With a length of -1 the count includes the terminator, so "abc" gives 4 where each character
  // is one unit, and the result is cut to 3 at the end.
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// Whether the answer is one of the buttons of the type.
bool IsButtonOf(UINT type, int answer) {
  // The type also carries icon and default-button flags; only the button bits decide, so MB_YESNO
  // with an icon is still judged as MB_YESNO.
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
    case MB_CANCELTRYCONTINUE:
      return answer == IDCANCEL || answer == IDTRYAGAIN || answer == IDCONTINUE;
    default:
      return false;
  }
}

}  // namespace

// Picks the cautious button: Cancel where there is one, else No or Abort. The 0 for an unknown
// type is what MessageBoxW uses to refuse it.
int kv::host::DefaultMessageBoxAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return 0;
  }
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  kv::ui::EnsureInstalled();
  if (!kv::host::DefaultMessageBoxAnswer(type)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  MessageBoxCall call;
  call.owner = owner;
  call.text = text ? text : u"";
  call.caption = caption ? caption : u"Error";
  call.type = type;
  Boxes& b = B();
  kv::host::MessageBoxHandler handler;
  {
    std::lock_guard lock(b.mu);
    // The handler is copied, so it stays alive for the call even if another thread, or the handler
    // itself, replaces it meanwhile.
    handler = b.handler;
  }
  // The handler runs unlocked: it may act on windows, or open another box.
  int answer = handler ? handler(call) : 0;
  // An answer with no matching button counts as no answer, which lets the queue and then the
  // default have their turn.
  if (!IsButtonOf(type, answer)) answer = 0;
  {
    std::lock_guard lock(b.mu);
    if (!answer && !b.answers.empty()) {
      answer = b.answers.front();
      // The queued answer is used up even if it does not fit the box: a queued IDYES met by an
      // MB_OK box is dropped, and IDOK is returned.
      b.answers.pop_front();
      if (!IsButtonOf(type, answer)) answer = 0;
    }
    if (!answer) answer = kv::host::DefaultMessageBoxAnswer(type);
    call.answer = answer;
    // Logged once answered, so a box opened by the handler appears before the one that was waiting
    // on it.
    b.log.push_back(call);
  }
  return answer;
}

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD) {
  return MessageBoxW(owner, text, caption, type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::u16string wide_text = text ? Widen(text) : std::u16string();
  const std::u16string wide_caption = caption ? Widen(caption) : std::u16string();
  // Null is passed on as null and not as an empty string, because a null caption becomes "Error"
  // while an empty one stays empty.
  return MessageBoxW(owner, text ? wide_text.c_str() : nullptr, caption ? wide_caption.c_str() : nullptr, type);
}

void kv::host::SetMessageBoxHandler(MessageBoxHandler handler) {
  Boxes& b = B();
  std::lock_guard lock(b.mu);
  b.handler = std::move(handler);
}

void kv::host::QueueMessageBoxAnswer(int answer) {
  Boxes& b = B();
  std::lock_guard lock(b.mu);
  b.answers.push_back(answer);
}

// Clears what decides future answers; the log of past calls is kept and has its own function.
void kv::host::ClearMessageBoxScript() {
  Boxes& b = B();
  std::lock_guard lock(b.mu);
  b.handler = nullptr;
  b.answers.clear();
}

std::vector<MessageBoxCall> kv::host::MessageBoxLog() {
  Boxes& b = B();
  std::lock_guard lock(b.mu);
  return b.log;
}

void kv::host::ClearMessageBoxLog() {
  Boxes& b = B();
  std::lock_guard lock(b.mu);
  b.log.clear();
}
