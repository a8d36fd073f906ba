// The module's table of stand-ins (core/sheet_seams.h, core/plugin_seams.h), reached
// through the plug-in object or the utility that calls them; each starts with the
// module's own table, and a test hands in a table of its own to watch the calls.
#pragma once
#include "core/plugin_seams.h"
#include "core/sheet_seams.h"

struct ModuleSeams : SheetSeams, PluginSeams {};

// The table as the module starts with it.
inline constexpr ModuleSeams kStandInSeams{};
