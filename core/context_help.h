// The tabs' context help: a text pop-up of HTML Help showing a topic of the help
// file's "common elements.txt".
#pragma once
#include "platform/base.h"

// Shows topic uTopicId in a pop-up at the pointer, over hWnd. Answers 1 when the topic
// path (the help file, "::/" and "common elements.txt", at most 520 characters) could
// be built; the pop-up is asked for either way. HTML Help is bound at run time from
// the system's "hhctrl.ocx"; without it nothing is shown.
BOOL ShowContextHelpPopup(HWND hWnd, LPCWSTR pszHelpFile, UINT uTopicId);
