// The sheet's objects that the plug-in object embeds beside the rule engine and the
// feature-UI handler: the quick sets (which begin with a complete handler) and the
// watermark pool.
#pragma once
#include "presets/quick_sets.h"
#include "presets/watermark_pool.h"
