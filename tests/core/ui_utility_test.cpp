// The user-interface utility's interface font, chosen by the user's language.
#include "core/ui_utility.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/process.h"
#include "platform/host/ui.h"

namespace {

TEST(UIUtility, InterfaceFontFollowsTheUsersLanguage) {
  struct Case {
    LCID locale;
    std::u16string face;
  } cases[] = {
      {0x0409, u"Arial"},         // no resource module: the English face
      {0x0407, u"Arial"},
      {0x0411, u"MS UI Gothic"},  // Japanese
      {0x0804, u"Segoe UI"},      // Chinese, Korean, Thai: the system's message font
      {0x0404, u"Segoe UI"},
      {0x0412, u"Segoe UI"},
      {0x041E, u"Segoe UI"},
  };
  kv::host::ResetUi();
  for (const Case& c : cases) {
    kv::host::SetUserLocale(c.locale);
    CUIUtility utility;
    WCHAR face[kCchUIFontName];
    std::fill(std::begin(face), std::end(face), u'x');
    utility.GetUIFontName(face);
    EXPECT_EQ(std::u16string(face), c.face) << std::hex << c.locale;
  }
  kv::host::ResetProcessFacts();
}

}  // namespace
