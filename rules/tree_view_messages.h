// The tree-view messages and records the pickers send come from the platform's
// common-controls header.
#pragma once
#include "platform/commctrl.h"
