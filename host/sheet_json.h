// Sheets and dialogs as kvhost shows them: the tabs, each created page's controls (id,
// class, text, state) or tree items, and the sheet's buttons.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/winuser.h"

namespace kvhost {

nlohmann::ordered_json SheetJson(HWND sheet);
// A dialog or page: its controls in z-order (controls that hold controls, with theirs).
nlohmann::ordered_json ControlsJson(HWND window);
nlohmann::ordered_json DialogJson(HWND dialog);

}  // namespace kvhost
