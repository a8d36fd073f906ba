// The option-tree set-up: the core driver calls CommonUIProp twice for each tree, first
// to learn how many items the plug-in adds, then to let it fill them; the plug-in uses
// the calls to set up the sheet's state (resource module, printer facts, page objects,
// model description, the stored private device mode, quick sets and watermarks) and
// installs the tree's callback.
#pragma once
#include "platform/oemdata.h"

class COemUIPlugin;

// Plug-in items of each tree.
inline constexpr DWORD kDocumentTreeItemCount = 3;
inline constexpr DWORD kDeviceTreeItemCount = 10;

// Public-id bytes of the plug-in's own document items.
inline constexpr BYTE kOemItemOrientation = 103;

// Help indexes of the document items.
inline constexpr DWORD kHelpLayoutOptions = 15251;
inline constexpr DWORD kHelpOrientation = 15200;
inline constexpr DWORD kHelpPageOrder = 15201;

// Mode 1 the document tree, 2 the device tree; 1 done, 0 refused.
LONG HandleCommonUIProp(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam);

// The three Layout Options items, the document tree's callback and its context.
LONG AddLayoutOptionItems(COemUIPlugin* pPlugin);
// The ten roll-paper items, the device tree's callback and its context.
LONG AddRollPaperOptionItems(COemUIPlugin* pPlugin);
