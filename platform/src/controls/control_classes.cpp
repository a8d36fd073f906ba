// Registration of the standard and common controls, and InitCommonControlsEx.
#include <mutex>

#include "controls_internal.h"
#include "platform/lasterror.h"

namespace kv::controls {

void EnsureControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterTrackbarClass();
    RegisterUpDownClass();
    RegisterTreeViewClass();
    RegisterComboBoxExClass();
    RegisterTooltipClass();
    UserActionMessage();
  });
}

namespace {
// The system's controls are there from the window manager's first use on.
const bool kInstalled = ui::AddClassInstaller(EnsureControlClasses);
}  // namespace

}  // namespace kv::controls

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The classes are there from the first window on, as version 6 registers them all
  // when it is loaded; asking for them makes sure.
  kv::controls::EnsureControlClasses();
  return TRUE;
}

void InitCommonControls(void) { kv::controls::EnsureControlClasses(); }
