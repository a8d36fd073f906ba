// Reading dialog templates, in the standard form (DLGTEMPLATE) and the extended one
// (DLGTEMPLATEEX), as the resource compiler writes them.
#pragma once
#ifndef KV_IMPORTS_UI
#error "internals of the platform module ui: for the modules that import it"
#endif

#include <cstddef>
#include <string>
#include <vector>

#include "platform/winuser.h"

namespace kv::ui {

// A name-or-ordinal field.
struct SzOrOrd {
  bool present = false;
  WORD ordinal = 0;  // when not 0, the field is this number
  std::u16string text;
};

struct DialogItem {
  DWORD help_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  SzOrOrd cls;
  SzOrOrd title;
  const BYTE* creation_data = nullptr;  // points at its size word; null without data
  WORD creation_size = 0;
};

struct DialogTemplate {
  bool extended = false;
  DWORD help_id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  SzOrOrd menu;
  SzOrOrd cls;
  std::u16string title;
  bool has_font = false;
  WORD points = 0;
  WORD weight = 0;
  bool italic = false;
  BYTE charset = 0;
  std::u16string face;
  std::vector<DialogItem> items;
};

// Reads at most size bytes (a resource's size; SIZE_MAX for an in-memory template
// that carries no size). Answers false for a template that ends early or is not one.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& out);

// The class name of a predefined atom (0x0080 "Button" ... 0x0085 "ComboBox").
const char16_t* PredefinedClassName(WORD atom);

}  // namespace kv::ui
