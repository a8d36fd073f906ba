// The core driver's user-interface objects: each OEMUIOBJ handed to the plug-in belongs to
// one host (an option tree, or the driver itself for calls made outside a tree) that answers
// the OEMUIPROCS service functions called on it.
#pragma once

#include "platform/oemdata.h"
#include "printcore/description.h"
#include "printcore/settings.h"

namespace kv::printcore {

class UIObjectHost {
 public:
  UIObjectHost();
  virtual ~UIObjectHost();
  UIObjectHost(const UIObjectHost&) = delete;
  UIObjectHost& operator=(const UIObjectHost&) = delete;

  POEMUIOBJ uiObject() { return &object_; }
  // The live host of an OEMUIOBJ, or null for anything else (a stale or foreign pointer).
  static UIObjectHost* FromUIObject(const void* object);

  virtual BOOL GetDriverSetting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD optionsReturned) = 0;
  virtual BOOL UpdateUISetting(PVOID optItem, DWORD previousSelection, DWORD mode) = 0;

 private:
  OEMUIOBJ object_;
};

// The table every OEMUIOBJ of the core driver points to.
POEMUIPROCS CoreUIProcs();

// DrvGetDriverSetting over a state: the feature's current option keyword, 8-bit, with its
// terminating zero. A null buffer or one smaller than that gives FALSE, the needed size and
// ERROR_INSUFFICIENT_BUFFER; an unknown feature FALSE, needed 0 and ERROR_INVALID_PARAMETER.
BOOL AnswerDriverSetting(const PrinterDescription& desc, const Settings& settings, PCSTR feature, PVOID output,
                         DWORD size, PDWORD needed, PDWORD optionsReturned);

}  // namespace kv::printcore
