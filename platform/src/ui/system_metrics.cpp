// System metrics, system parameters and colours of one 96-dpi screen.
#include <cstring>
#include <utility>

#include "platform/lasterror.h"
#include "platform/winuser.h"

namespace {

// Answers questions about the screen and the look of the desktop from fixed tables and constants,
// without asking the machine. Metrics are found by searching for their index, colours by position
// in their array, and parameters by a switch that copies a value into the caller's buffer. Nothing
// here changes after compilation, so calls need no order and no lock, and an unknown metric or
// colour gives 0 while an unknown parameter fails with an error.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kTaskbarHeight = 40;

// Pairs are searched by index, so their order is free. Values derived from the screen follow its
// constants: the full-screen client height is 1080 - 40 - 23 = 1017, where 23 repeats SM_CYCAPTION
// and has to change with it.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CXSCREEN, kScreenWidth},
    {SM_CYSCREEN, kScreenHeight},
    {SM_CXVSCROLL, 17},
    {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 23},
    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
    {SM_CYVTHUMB, 17},
    {SM_CXHTHUMB, 17},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},
    {SM_CYMENU, 20},
    {SM_CXFULLSCREEN, kScreenWidth},
    {SM_CYFULLSCREEN, kScreenHeight - kTaskbarHeight - 23},
    {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},
    {SM_CXHSCROLL, 17},
    {SM_CXMIN, 136},
    {SM_CYMIN, 39},
    {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},
    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75},
    {SM_CMOUSEBUTTONS, 3},
    {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 15},
    {SM_CXMAXIMIZED, kScreenWidth + 16},
    {SM_CYMAXIMIZED, kScreenHeight - kTaskbarHeight + 16},
    {SM_CXMENUCHECK, 15},
    {SM_CYMENUCHECK, 15},
    {SM_CXVIRTUALSCREEN, kScreenWidth},
    {SM_CYVIRTUALSCREEN, kScreenHeight},
    {SM_CMONITORS, 1},
    {SM_CXFOCUSBORDER, 1},
    {SM_CYFOCUSBORDER, 1},
    {SM_CXPADDEDBORDER, 4},
};

// The standard colour scheme, as 0x00BBGGRR.
constexpr DWORD kColours[] = {
    0x00C8C8C8,  // COLOR_SCROLLBAR
    0x00000000,  // COLOR_BACKGROUND
    0x00D1B499,  // COLOR_ACTIVECAPTION
    0x00DBCDBF,  // COLOR_INACTIVECAPTION
    0x00F0F0F0,  // COLOR_MENU
    0x00FFFFFF,  // COLOR_WINDOW
    0x00646464,  // COLOR_WINDOWFRAME
    0x00000000,  // COLOR_MENUTEXT
    0x00000000,  // COLOR_WINDOWTEXT
    0x00000000,  // COLOR_CAPTIONTEXT
    0x00B4B4B4,  // COLOR_ACTIVEBORDER
    0x00FCF7F4,  // COLOR_INACTIVEBORDER
    0x00ABABAB,  // COLOR_APPWORKSPACE
    0x00D77800,  // COLOR_HIGHLIGHT
    0x00FFFFFF,  // COLOR_HIGHLIGHTTEXT
    0x00F0F0F0,  // COLOR_BTNFACE
    0x00A0A0A0,  // COLOR_BTNSHADOW
    0x006D6D6D,  // COLOR_GRAYTEXT
    0x00000000,  // COLOR_BTNTEXT
    0x00000000,  // COLOR_INACTIVECAPTIONTEXT
    0x00FFFFFF,  // COLOR_BTNHIGHLIGHT
    0x00696969,  // COLOR_3DDKSHADOW
    0x00E3E3E3,  // COLOR_3DLIGHT
    0x00000000,  // COLOR_INFOTEXT
    0x00E1FFFF,  // COLOR_INFOBK
    0x00B8B4B4,  // 25, unused
    0x00CC6600,  // COLOR_HOTLIGHT
    0x00EAD1B9,  // COLOR_GRADIENTACTIVECAPTION
    0x00F2E4D7,  // COLOR_GRADIENTINACTIVECAPTION
    0x00D77800,  // COLOR_MENUHILIGHT
    0x00F0F0F0,  // COLOR_MENUBAR
};

// "Segoe UI", 9 points at 96 dpi.
LOGFONTW UiFont(LONG weight = 400) {
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading: 9 * 96 / 72 = 12
  // pixels.
  lf.lfHeight = -12;
  lf.lfWeight = weight;
  lf.lfCharSet = 1;  // DEFAULT_CHARSET
  const char16_t face[] = u"Segoe UI";
  // sizeof face counts bytes and includes the terminator.
  std::memcpy(lf.lfFaceName, face, sizeof face);
  return lf;
}

// Copies exactly the size of T, so the argument's type decides how many bytes the caller's buffer
// must hold. That is why callers write 3u or BOOL{FALSE}: a plain false would write one byte and
// leave the rest of a BOOL untouched.
template <class T>
BOOL Put(PVOID out, const T& value) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(out, &value, sizeof value);
  return TRUE;
}

}  // namespace

int GetSystemMetrics(int index) {
  for (const auto& [i, value] : kMetrics) {
    if (i == index) return value;
  }
  // Zero is also a possible metric value, and no error is set to tell the two apart.
  return 0;
}

// The two unnamed arguments are ignored. For the non-client metrics the size is taken from cbSize
// in the record itself, which the caller must set before the call.
BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      return Put(param, RECT{0, 0, kScreenWidth, kScreenHeight - kTaskbarHeight});
    case SPI_GETNONCLIENTMETRICS: {
      auto* out = static_cast<NONCLIENTMETRICSW*>(param);
      // The record without the padded border width (500 bytes) is still taken.
      if (!out || (out->cbSize != sizeof(NONCLIENTMETRICSW) && out->cbSize != offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      NONCLIENTMETRICSW m{};
      // The caller's own size goes back to it and also limits the copy below, so a caller with the
      // shorter record gets everything but iPaddedBorderWidth and nothing is written past its end.
      m.cbSize = out->cbSize;
      m.iBorderWidth = 1;
      m.iScrollWidth = 17;
      m.iScrollHeight = 17;
      m.iCaptionWidth = 36;
      // One less than SM_CYCAPTION, which counts one more pixel than this field does.
      m.iCaptionHeight = 22;
      m.lfCaptionFont = UiFont();
      m.iSmCaptionWidth = 22;
      m.iSmCaptionHeight = 22;
      m.lfSmCaptionFont = UiFont();
      m.iMenuWidth = 19;
      m.iMenuHeight = 19;
      m.lfMenuFont = UiFont();
      m.lfStatusFont = UiFont();
      m.lfMessageFont = UiFont();
      m.iPaddedBorderWidth = 4;
      std::memcpy(out, &m, out->cbSize);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      return Put(param, UiFont());
    case SPI_GETBORDER:
      return Put(param, 1);
    case SPI_GETWHEELSCROLLLINES:
      return Put(param, 3u);
    case SPI_GETKEYBOARDCUES:
    case SPI_GETSCREENREADER:
    case SPI_GETMENUDROPALIGNMENT:
      return Put(param, BOOL{FALSE});
    case SPI_GETFONTSMOOTHING:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
      return Put(param, BOOL{TRUE});
    // Every action not listed fails, including those that would set a value.
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

DWORD GetSysColor(int index) {
  // Valid indexes are 0 to 30. Black is also 0, so the result alone does not show a bad index.
  if (index < 0 || index >= static_cast<int>(sizeof kColours / sizeof kColours[0])) return 0;
  return kColours[index];
}

// The width is in the low word and the height in the high word, which makes 0x00100008.
LONG GetDialogBaseUnits(void) {
  // The system font's; dialogs use the one mapping of their own font.
  return MAKELONG(8, 16);
}
