// The one page-preview renderer of an open sheet, shared by every tab through its page
// context. It keeps the settings the tab last handed it and the limits of a roll page;
// it owns nothing that needs a destructor, so the plug-in frees it as plain memory.
#pragma once
#include "preview/preview_state.h"

class CPagePreview {
 public:
  // Sets the drawing defaults.
  CPagePreview();

  PreviewState m_State;  // the settings of the last copy

  // The large-format roll page, in inches.
  double m_dMinJobPageWidth = 0;
  double m_dMaxJobPageWidth = 0;
  double m_dDrawnWidth = 0;
  double m_dRollWidth = 0;
  double m_dRollWidth2 = 0;
  double m_dMinJobPageHeight = 0;
  double m_dMaxJobPageHeight = 0;
};
