// A watermark as it is stored: the 1568-byte block with which a watermark record
// begins, and which the private device mode carries from its byte 236 on.
#pragma once
#include "platform/base.h"

#pragma pack(push, 1)
struct WatermarkBlock {
  WCHAR szName[256];
  WCHAR szText[256];
  WCHAR szFont[256];
  DWORD dwAngle;
  DWORD dwFontSize;
  DWORD dwAngleMode;  // 0 diagonal, 1 horizontal, 2 custom
  DWORD dwShade;
  DWORD dwStyle;
  DWORD dwColorExtra1;
  DWORD dwColor;
  DWORD dwColorExtra2;
};
#pragma pack(pop)
static_assert(sizeof(WatermarkBlock) == 1568 && offsetof(WatermarkBlock, dwAngle) == 1536 &&
                  offsetof(WatermarkBlock, dwColor) == 1560,
              "WatermarkBlock layout");
