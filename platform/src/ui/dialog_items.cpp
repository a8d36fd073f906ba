// Controls of a dialog by id: texts, numbers and check states.
#include <climits>
#include <string>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Digits are taken from the low end and put in front: -12 gives "2", then "12", then "-12".
std::u16string Decimal(long long value) {
  const bool negative = value < 0;
  // The negation is done unsigned, because the most negative long long has no positive
  // counterpart.
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
  std::u16string digits;
  // The body runs at least once, so 0 gives "0" and not an empty string.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude);
  return negative ? u"-" + digits : digits;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Decimal digits after optional spaces and (signed) a minus sign, then spaces only.
bool ParseInt(const std::u16string& text, bool is_signed, long long& value) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // In unsigned mode a minus sign is not skipped, so "-5" has no digit where one is expected and
  // fails below.
  if (is_signed && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  const size_t first_digit = i;
  unsigned long long magnitude = 0;
  // The negative range is one larger: "-2147483648" is accepted while "2147483648" is refused.
  const unsigned long long limit = is_signed ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Checking after every digit keeps the magnitude near 32 bits, so the 64-bit product cannot
    // overflow however long the text is.
    if (magnitude > limit) return false;
  }
  if (i == first_digit) return false;
  while (i < text.size() && IsSpace(text[i])) ++i;
  // "12 " is accepted, "12a" is not.
  if (i != text.size()) return false;
  value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

}  // namespace

// Looks at the dialog's own children only, not at theirs; with duplicate ids the first in the
// child list wins.
HWND GetDlgItem(HWND dialog, int id) {
  Guard g(Lock());
  Window* w = Find(dialog);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND child : w->children) {
    if (Window* c = Find(child); c && static_cast<int>(c->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Only a window with a parent has a control id; others give 0 without setting an error.
  return w->parent ? static_cast<int>(w->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? Send(control, msg, wparam, lparam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max) {
  // Emptied first, so a missing control leaves an empty string in the buffer.
  if (buffer && max > 0) buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(GetWindowTextW(control, buffer, max)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  // The cast decides the reading: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  const std::u16string text = is_signed ? Decimal(static_cast<INT>(value)) : Decimal(value);
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  // Set to FALSE up front so that every early return reports failure; the returned 0 alone could
  // also be a real value.
  if (translated) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  const int length = GetWindowTextLengthW(control);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // The extra character held the terminating null; the string is cut to the count actually copied.
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
  long long value = 0;
  if (!ParseInt(text, is_signed != FALSE, value)) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its 32-bit pattern, so -1 is 0xFFFFFFFF.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  Send(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(Send(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (HWND child : SnapshotChildren(dialog)) {
    const int id = GetDlgCtrlID(child);
    // Both ends belong to the range. If check lies outside it, all the buttons in the range are
    // cleared.
    if (id < first || id > last) continue;
    Send(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
