// A local printer of the test driver with a folder of soft fonts in the state, a
// font-installer context over it, and the printer's font file read back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/font_installer.h"
#include "platform/host/paths.h"
#include "platform/host/spooler.h"
#include "platform/host/ui.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "rules/feature_ui_handler.h"
#include "samples/tools/soft_font_builder.h"
#include "tests/core/printer_fixture.h"
#include "tests/core/sheet_fixture.h"

namespace fonttest {

using Bytes = std::vector<uint8_t>;

// Sets only the face and the escape; the other fields keep the builder's defaults. The escape
// decides whether the dialog lists the font: one with a !KV! part is shown, while Line, which has
// only a PCL selection, is left out.
inline kvsoftfont::PfmSpec Spec(const std::string& face, const std::string& escape) {
  kvsoftfont::PfmSpec s;
  s.face = face;
  s.escape = escape;
  return s;
}

class FontTest : public kvtest::PrinterTest {
 protected:
  // The base fixture goes first, because the files written below need its dir_.
  void SetUp() override {
    PrinterTest::SetUp();
    // Mapped without running its entry point or loading its imports, which is enough for reading
    // resources.
    resources_ = LoadLibraryExW(sheettest::BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr,
                                DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(resources_, nullptr);
    handler_.m_Utility.m_hResourceModule = resources_;
    handler_.m_dwPdl = 2;
    // The spooler's folder of drivers, as every machine has it.
    std::filesystem::create_directories(kv::host::ToHostPath(kv::host::DriverDirectory()));
    WriteFile("Fonts", "COURIER.PFM", kvsoftfont::BuildPfm(Spec("Courier", "!KV!Courier!")));
    // Carries both a PCL selection and a !KV! part, so unlike Line it is listed. The hex escape
    // ends at the parenthesis, which is no hex digit.
    kvsoftfont::PfmSpec times = Spec("Times", "\x1B(s1p12v1s3b0T~XL~!KV!Times!");
    times.pitchAndFamily = 0x21;
    times.kernPairs = {{'A', 'V', -5}};
    WriteFile("Fonts", "TIMES.PFM", kvsoftfont::BuildPfm(times));
    // One cartridge file with two fonts: the dialog lists Alpha and Beta as separate entries, and
    // never the name Office.
    WriteFile("Fonts", "OFFICE.PCM",
              kvsoftfont::BuildPcm("Office", {kvsoftfont::BuildPfm(Spec("Alpha", "!KV!A!")),
                                              kvsoftfont::BuildPfm(Spec("Beta", "!KV!B!"))}));
    // Not for PCL 6.
    WriteFile("Fonts", "LINE.PFM", kvsoftfont::BuildPfm(Spec("Line", "\x1B(s0p8.5v0s0b0T")));
    param_.cbSize = sizeof(OEMFONTINSTPARAM);
    param_.hPrinter = Open();
    // The flag stays set in the printer connection test too, so what locks the lists there is the
    // connection and not a missing right here.
    param_.dwFlags = FG_CANCHANGE;
    ResetContext();
    kv::host::ClearMessageBoxLog();
  }
  void TearDown() override {
    FreeFontRows(&context_);
    kv::host::ResetUi();
    FreeLibrary(resources_);
    PrinterTest::TearDown();
  }

  // Frees the old rows before the context is overwritten, since pRows is the only way to reach
  // them. The context keeps pointers to param_ and handler_, so a later change to either is seen
  // without another reset.
  void ResetContext() {
    FreeFontRows(&context_);
    context_ = FontInstallerContext{};
    context_.pFontInstParam = &param_;
    context_.pHandler = &handler_;
  }

  // A file below C:\ of the state.
  void WriteFile(const std::string& folder, const std::string& name, const Bytes& bytes) {
    // "More" with DELTA.PFM becomes drives/c/More/DELTA.PFM below dir_, which the dialog sees as
    // C:\More\DELTA.PFM. An existing file of that name is replaced.
    const std::filesystem::path dir = std::filesystem::path(dir_) / "drives" / "c" / folder;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The printer's "ExternalFontFile", empty when it has none.
  std::u16string FontFilePath() {
    WCHAR path[MAX_PATH] = {};
    // The size passed is in bytes, not characters. Any failure of the call, not only a missing
    // value, gives the empty path.
    DWORD type = 0, needed = 0;
    if (GetPrinterDataW(param_.hPrinter, const_cast<LPWSTR>(u"ExternalFontFile"), &type,
                        reinterpret_cast<LPBYTE>(path), sizeof path, &needed) != ERROR_SUCCESS)
      return {};
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    return path;
  }
  // Empty when the printer has no path and also when the file cannot be opened. The bytes pass
  // through a counted string, so zeros among them survive.
  Bytes FontFile() {
    const std::u16string path = FontFilePath();
    if (path.empty()) return {};
    std::ifstream in(kv::host::ToHostPath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return Bytes(text.begin(), text.end());
  }
  // Replaces the contents of the file already registered for the printer; the path itself is not
  // set here, so a font must have been installed before.
  void SetFontFile(const Bytes& bytes) {
    const std::u16string path = FontFilePath();
    ASSERT_FALSE(path.empty());
    std::ofstream out(kv::host::ToHostPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A font of the folder, to be added as the dialog's Add leaves it.
  void RowToAdd(const char16_t* file, const char16_t* name, DWORD kind, const char16_t* cartridge = nullptr) {
    // Room for the characters and a terminator, two bytes each: "Beta" takes 10 bytes. Only the
    // characters are copied, as LPTR has already zeroed the terminator.
    LPWSTR copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (std::u16string(name).size() + 1) * 2));
    std::copy_n(name, std::u16string(name).size(), copy);
    ASSERT_TRUE(AddFontRow(&context_, u"C:\\Fonts", file, copy, cartridge,
                           kind | kFontInFolder | kFontToAdd | kFontInRightList));
  }

  // Names in row order. A row counts when it has at least one of the given bits, not necessarily
  // all of them.
  std::vector<std::u16string> Rows(DWORD flag) {
    std::vector<std::u16string> names;
    for (FontInstallRow* row = context_.pRows; row; row = row->pNext)
      if (row->dwFlags & flag) names.emplace_back(row->pszName);
    return names;
  }

  HMODULE resources_ = nullptr;
  CFeatureUIHandler handler_;
  OEMFONTINSTPARAM param_{};
  // Points at param_ and handler_, so it is declared after them and destroyed first.
  FontInstallerContext context_{};
};

}  // namespace fonttest
