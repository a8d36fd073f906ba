// The system the plug-in runs on, as the roads that differ by Windows version ask.
#pragma once
#include "platform/base.h"

// Windows XP or later: an NT platform of version 5.1 or above, or any later platform id.
BOOL IsWindowsXPOrLater();
// Windows Vista (major version 6) or later.
BOOL IsWindowsVistaOrLater();
