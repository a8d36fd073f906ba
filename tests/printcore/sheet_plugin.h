// A plug-in module in the test process that takes part in the sheets: it adds two items
// to the document tree and one to the device tree (CommonUIProp), two pages to the
// printing preferences and one to the printer's properties, and on PSN_APPLY of its pages
// writes its private part and a public field and reports CPSUI_OK. Every call is logged.
#pragma once

#include <string>
#include <vector>

#include "platform/oemdata.h"
#include "platform/printoem.h"
#include "platform/windows.h"
#include "tests/platform/propsheet_test_support.h"

namespace kvtest {

struct SheetPluginConfig {
  bool addsPages = true;     // DocumentPropertySheets answers S_OK at INIT
  bool startOnTree = false;  // the start page is the tree page rather than its second page
  SHORT copiesOnApply = 3;   // written into the public part by its pages' PSN_APPLY
};

// Its private part: the header and the mark its pages write (0x11 by default).
struct SheetPluginPart {
  OEM_DMEXTRAHEADER header;
  DWORD mark;
  DWORD applies;
};
inline constexpr DWORD kSheetPluginSignature = 0x54454853;  // "SHET"
inline constexpr DWORD kAppliedMark = 0x5A;

class SheetPlugin {
 public:
  static HMODULE Install(const std::u16string& windowsPath, const SheetPluginConfig& config = {});
  static void Uninstall();
  // "CommonUIProp 1 0", "callback 7", "document init", "document result 1", ...
  static std::vector<std::string>& Log();
  // Its pages, as the page procedure of the tests sees them ("One", "Two", "About").
  static pstest::TestPage& Page(int index);
};

}  // namespace kvtest
