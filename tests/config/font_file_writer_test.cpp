// The printer's font file as InstallFonts writes it: its header, its directory and each
// font's name, data block and metrics at the places the format gives; fonts kept when
// others are removed; the file name and folder; and the failures it reports.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "config/font_file_writer.h"
#include "config/soft_font_reader.h"
#include "tests/config/byte_reading.h"
#include "config/ufm_builder.h"
#include "platform/host/ui.h"
#include "tests/config/font_fixture.h"

namespace {

using bytetest::At;
using bytetest::WideAt;
using fonttest::Bytes;

// The font's metrics as the builder makes them from its metric file.
Bytes ExpectedUfm(const Bytes& pfm, const std::u16string& name) {
  // The expected bytes come from the same reader and builder that the installer is built on. The
  // tests thus check where the metrics are placed and that they arrive whole, not whether the
  // metrics themselves are right.
  PfmFont font;
  EXPECT_TRUE(ReadPfmFont(pfm.data(), pfm.size(), &font));
  Bytes out(8192);
  // The builder returns the size it used, which trims the buffer. A size of 0 leaves it empty, and
  // the caller checks for that.
  out.resize(BuildUfmFromPfm(name.c_str(), out.data(), static_cast<DWORD>(out.size()), font, 2));
  return out;
}

// Directory entry i of the file.
struct Entry {
  // The fields add up to the 36 bytes of an entry: 4 + 4 * 2 + 6 * 4. EntryAt fills them by
  // position, so their order here must match the order of its reads.
  DWORD signature;
  WORD size, id;
  SHORT glyphId;
  WORD flags;
  DWORD installer, name, cartridge, data, glyph, var;
};
Entry EntryAt(const Bytes& f, size_t i) {
  // The directory follows the 48-byte header, which puts entry 1 at 84. An entry beyond the end of
  // the file fails the test within At and reads as zeros.
  const size_t at = 48 + 36 * i;
  return {At<DWORD>(f, at),      At<WORD>(f, at + 4),   At<WORD>(f, at + 6),   At<SHORT>(f, at + 8),
          At<WORD>(f, at + 10),  At<DWORD>(f, at + 12), At<DWORD>(f, at + 16), At<DWORD>(f, at + 20),
          At<DWORD>(f, at + 24), At<DWORD>(f, at + 28), At<DWORD>(f, at + 32)};
}

constexpr DWORD kFourCC(const char (&s)[5]) {
  // The first letter goes into the lowest byte, as the file stores it: "UFF1" gives 0x31464655.
  // The casts to uint8_t keep a letter above 127 from spreading its sign into the higher bytes.
  return static_cast<DWORD>(static_cast<uint8_t>(s[0])) | (static_cast<DWORD>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<DWORD>(static_cast<uint8_t>(s[2])) << 16) | (static_cast<DWORD>(static_cast<uint8_t>(s[3])) << 24);
}

class FontFileWriter : public fonttest::FontTest {
 protected:
  // Courier from its own file and Beta, the second font of the cartridge.
  void InstallTwo() {
    RowToAdd(u"COURIER.PFM", u"Courier", kFontFromPfm);
    RowToAdd(u"OFFICE.PCM", u"Beta", kFontFromPcm, u"Office");
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(InstallFonts(&context_));
  }
  // The rows the dialog starts with: the fonts of the file.
  void LoadFile() {
    // Emptying the context first makes sure that the rows seen afterwards come from the file and
    // not from an earlier install.
    ResetContext();
    ASSERT_TRUE(LoadInstalledFonts(&context_));
  }
  void MarkRemoved(const char16_t* name) {
    FontInstallRow* row = FindFontRow(&context_, name);
    ASSERT_NE(row, nullptr);
    // The flags are assigned, not added, so that kFontInRightList goes away. kFontInFile has to
    // stay, as it marks the row as a font the file already holds.
    row->dwFlags = kFontInFile | kFontToRemove | kFontInLeftList;
  }
};

TEST_F(FontFileWriter, AddedFontsAreInTheFileAsTheFormatLaysThemOut) {
  InstallTwo();
  const std::u16string path = FontFilePath();
  // The name is five groups of hexadecimal digits. The first may be shorter than eight digits,
  // since it is not padded with zeros.
  EXPECT_TRUE(std::regex_match(std::string(path.begin(), path.end()),
                               std::regex(R"(c:\\windows\\system32\\spool\\drivers\\unifont\\[0-9a-f]{1,8}-[0-9a-f]{4}-)"
                                          R"([0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.UFF)")))
      << std::string(path.begin(), path.end());
  const Bytes f = FontFile();
  ASSERT_GE(f.size(), 48u + 2 * 36);

  // Header.
  EXPECT_EQ(At<DWORD>(f, 0), kFourCC("UFF1"));
  EXPECT_EQ(At<DWORD>(f, 4), 0x00010001u);
  EXPECT_EQ(At<DWORD>(f, 8), 48u);
  EXPECT_EQ(At<DWORD>(f, 12), 2u);
  EXPECT_EQ(At<DWORD>(f, 16), 0u);
  EXPECT_EQ(At<DWORD>(f, 20), 0u);
  EXPECT_EQ(At<DWORD>(f, 24), 48u);
  EXPECT_EQ(At<DWORD>(f, 28), 1u);
  for (size_t at = 32; at < 48; at += 4) EXPECT_EQ(At<DWORD>(f, at), 0u);

  const Bytes courier = kvsoftfont::BuildPfm(fonttest::Spec("Courier", "!KV!Courier!"));
  const Bytes beta = kvsoftfont::BuildPfm(fonttest::Spec("Beta", "!KV!B!"));
  const struct {
    const char16_t* name;
    const Bytes* pfm;
  } fonts[] = {{u"Courier", &courier}, {u"Beta", &beta}};
  // This follows the end of what has been laid out so far, starting behind the two directory
  // entries at 48 + 72 = 120. Being a multiple of 8 already, 120 is where Courier's name begins;
  // its 16 bytes then put the data block at 136.
  size_t end = 48 + 2 * 36;
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Entry e = EntryAt(f, i);
    EXPECT_EQ(e.signature, kFourCC("FREC"));
    EXPECT_EQ(e.size, 36u);
    EXPECT_EQ(e.id, i);
    EXPECT_EQ(e.glyphId, 0);
    EXPECT_EQ(e.flags, 1u);
    EXPECT_EQ(e.installer, kFourCC("KVFI"));
    EXPECT_EQ(e.cartridge, 0u) << "a font added here names no cartridge";
    EXPECT_EQ(e.glyph, 0u);
    EXPECT_EQ(e.var, 0u);
    // The name from the next multiple of 8, the data block from the one after it.
    EXPECT_EQ(e.name, (end + 7) & ~size_t{7});
    EXPECT_EQ(WideAt(f, e.name), fonts[i].name);
    const size_t nameEnd = e.name + (std::u16string(fonts[i].name).size() + 1) * 2;
    EXPECT_EQ(e.data, (nameEnd + 7) & ~size_t{7});
    EXPECT_EQ(At<DWORD>(f, e.data), kFourCC("DUFM"));
    EXPECT_EQ(At<WORD>(f, e.data + 4), 16u);
    EXPECT_EQ(At<WORD>(f, e.data + 6), i);
    const Bytes ufm = ExpectedUfm(*fonts[i].pfm, fonts[i].name);
    ASSERT_FALSE(ufm.empty());
    // The size counts the metrics alone, without the 16 bytes of the block's head and without the
    // zero byte behind them.
    EXPECT_EQ(At<DWORD>(f, e.data + 8), ufm.size());
    EXPECT_EQ(At<DWORD>(f, e.data + 12), 0u);
    ASSERT_LE(e.data + 16 + ufm.size() + 1, f.size());
    EXPECT_TRUE(std::equal(ufm.begin(), ufm.end(), f.begin() + static_cast<long>(e.data) + 16));
    EXPECT_EQ(f[e.data + 16 + ufm.size()], 0);
    // The zero byte counts as part of the font, so the search for the next multiple of 8 starts
    // behind it.
    end = e.data + 16 + ufm.size() + 1;
  }
  EXPECT_EQ(f.size(), end) << "the file ends behind the last font";
  EXPECT_TRUE(kv::host::MessageBoxLog().empty());
}

TEST_F(FontFileWriter, RemovingAFontRewritesTheFileWithoutIt) {
  InstallTwo();
  const Bytes before = FontFile();
  const Entry betaBefore = EntryAt(before, 1);
  // The head and the metrics, without the closing zero byte; that byte is added separately where
  // the file's size is checked.
  const DWORD betaSize = 16 + At<DWORD>(before, betaBefore.data + 8);
  LoadFile();
  EXPECT_EQ(Rows(kFontInRightList), (std::vector<std::u16string>{u"Courier", u"Beta"}));
  MarkRemoved(u"Courier");
  ASSERT_TRUE(InstallFonts(&context_));

  const Bytes f = FontFile();
  EXPECT_EQ(At<DWORD>(f, 12), 1u);
  EXPECT_EQ(At<DWORD>(f, 24), 48u);
  EXPECT_EQ(At<DWORD>(f, 28), 1u);
  const Entry e = EntryAt(f, 0);
  EXPECT_EQ(e.signature, kFourCC("FREC"));
  EXPECT_EQ(e.id, 0u) << "renumbered";
  EXPECT_EQ(e.installer, kFourCC("KVFI"));
  EXPECT_EQ(WideAt(f, e.name), u"Beta");
  EXPECT_GE(e.name, 48u + 36);
  // The kept font's data block as it was.
  ASSERT_LE(e.data + betaSize, f.size());
  // The block is copied without a change, its own number included. The word at offset 6 still
  // holds the 1 that Beta had as the second font, while its directory entry is renumbered to 0.
  EXPECT_TRUE(std::equal(before.begin() + betaBefore.data, before.begin() + betaBefore.data + betaSize,
                         f.begin() + e.data));
  EXPECT_EQ(f.size(), e.data + betaSize + 1u);
  EXPECT_EQ(context_.pRows, nullptr) << "the kept and the removed rows are gone";
}

TEST_F(FontFileWriter, AFontAddedBesideKeptOnesTakesTheNextEntry) {
  InstallTwo();
  LoadFile();
  RowToAdd(u"TIMES.PFM", u"Times", kFontFromPfm);
  ASSERT_TRUE(InstallFonts(&context_));
  const Bytes f = FontFile();
  ASSERT_EQ(At<DWORD>(f, 12), 3u);
  EXPECT_EQ(WideAt(f, EntryAt(f, 0).name), u"Courier");
  EXPECT_EQ(WideAt(f, EntryAt(f, 1).name), u"Beta");
  const Entry times = EntryAt(f, 2);
  EXPECT_EQ(times.id, 2u);
  EXPECT_EQ(WideAt(f, times.name), u"Times");
  // The new font's name has to lie behind the data of the last kept font, as fonts are laid out in
  // the order of the directory.
  EXPECT_GT(times.name, EntryAt(f, 1).data);
}

TEST_F(FontFileWriter, RemovingEveryFontLeavesAFileWithoutFonts) {
  InstallTwo();
  LoadFile();
  MarkRemoved(u"Courier");
  MarkRemoved(u"Beta");
  ASSERT_TRUE(InstallFonts(&context_));
  const Bytes f = FontFile();
  // Only the header is left. The file itself stays in place and is not deleted with its last font.
  ASSERT_EQ(f.size(), 48u);
  EXPECT_EQ(At<DWORD>(f, 0), kFourCC("UFF1"));
  EXPECT_EQ(At<DWORD>(f, 12), 0u);
  EXPECT_EQ(At<DWORD>(f, 24), 0u) << "no directory";
  EXPECT_EQ(At<DWORD>(f, 28), 0u) << "no flags";
}

TEST_F(FontFileWriter, NothingChangedWritesNothing) {
  ASSERT_TRUE(InstallFonts(&context_));
  EXPECT_TRUE(FontFilePath().empty()) << "no file is made for nothing";

  InstallTwo();
  const Bytes before = FontFile();
  LoadFile();
  // A font removed and added back again is a font kept.
  FontInstallRow* row = FindFontRow(&context_, u"Courier");
  ASSERT_NE(row, nullptr);
  // Without kFontToRemove the row matches one just loaded from the file, so there is nothing to
  // write.
  row->dwFlags = kFontInFile | kFontInRightList;
  // The file would be rewritten into the same bytes; damage it to see that it is not.
  Bytes marked = before;
  marked.push_back(0x5A);
  SetFontFile(marked);
  ASSERT_TRUE(InstallFonts(&context_));
  EXPECT_EQ(FontFile(), marked);
}

// Fonts that cannot be read do not stop the others, and the install still succeeds. Courier is the
// third row but becomes entry 0, because numbers go only to the fonts written.
TEST_F(FontFileWriter, AFontWhoseFileIsGoneIsLeftOutAndNotCounted) {
  RowToAdd(u"GONE.PFM", u"Gone", kFontFromPfm);
  RowToAdd(u"OFFICE.PCM", u"Gamma", kFontFromPcm, u"Office");  // no such font in the cartridge
  RowToAdd(u"COURIER.PFM", u"Courier", kFontFromPfm);
  ASSERT_TRUE(InstallFonts(&context_));
  const Bytes f = FontFile();
  ASSERT_EQ(At<DWORD>(f, 12), 1u);
  const Entry e = EntryAt(f, 0);
  EXPECT_EQ(e.id, 0u);
  EXPECT_EQ(WideAt(f, e.name), u"Courier");
  // Room in the directory is set aside for every row to be added before it is known which fonts
  // can be read, so the count in the header and not the room tells how many entries are valid.
  EXPECT_EQ(EntryAt(f, 1).signature, 0u) << "the unused room stays zero";
}

TEST_F(FontFileWriter, AFontFileThatCannotBeRewrittenIsReportedAndLeftAlone) {
  InstallTwo();
  const Bytes sound = FontFile();
  const Entry beta = EntryAt(sound, 1);
  struct Case {
    const char* what;
    // Every damage keeps to one place. The 0x40 makes the count at least 64, whose entries would
    // reach to 48 + 64 * 36 = 2352. The three 0x7F bytes make Beta's data at least 0x7F7F7F =
    // 8355711 bytes long.
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"another signature", [](Bytes& f) { f[3] = '2'; }},
      {"a header cut short", [](Bytes& f) { f.resize(40); }},
      {"a directory past the end", [](Bytes& f) { std::memset(f.data() + 12, 0x40, 1); }},
      {"a kept font's data past the end", [&beta](Bytes& f) { std::memset(f.data() + beta.data + 8, 0x7F, 3); }},
      {"a kept font's data offset past the end",
       [](Bytes& f) {
         const DWORD at = static_cast<DWORD>(f.size() + 8);
         // Entry 1 starts at 48 + 36 and its data offset lies 24 bytes into it, at 108. The new
         // offset points 8 bytes behind the end of the file.
         std::memcpy(f.data() + 48 + 36 + 24, &at, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = sound;
    c.damage(damaged);
    SetFontFile(damaged);
    ResetContext();
    // The rows are made by hand because a damaged file cannot be counted on to load, so the path
    // has to be put into the context here as well.
    StringCchCopyW(context_.szFontFile, MAX_PATH, FontFilePath().c_str());
    // The dialog's rows: Beta kept, Courier removed.
    LPWSTR name = static_cast<LPWSTR>(LocalAlloc(LPTR, 10));
    // The sizes include the terminator: 5 characters of 2 bytes for Beta, and 8 characters, 16
    // bytes, for Courier.
    std::memcpy(name, u"Beta", 10);
    ASSERT_TRUE(AddFontRow(&context_, nullptr, nullptr, name, nullptr, kFontInFile | kFontInRightList));
    name = static_cast<LPWSTR>(LocalAlloc(LPTR, 16));
    std::memcpy(name, u"Courier", 16);
    ASSERT_TRUE(AddFontRow(&context_, nullptr, nullptr, name, nullptr, kFontInFile | kFontToRemove | kFontInLeftList));
    // Clearing the log in each round lets the count of one below stand for this failure alone.
    kv::host::ClearMessageBoxLog();
    EXPECT_FALSE(InstallFonts(&context_));
    const auto boxes = kv::host::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The printer font file cannot be written. The fonts were not changed.");
    EXPECT_EQ(boxes[0].caption, u"DIMM Font Installer");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    // The damaged bytes must still be there unchanged: a rewrite that fails may leave neither a
    // shortened nor a half-written file.
    EXPECT_EQ(FontFile(), damaged);
  }
}

// Two calls for the same printer give two names, and the later one replaces the first in the
// printer's record. The folder must exist afterwards although no font file has been written yet.
TEST_F(FontFileWriter, EachFileGetsANameOfItsOwnRecordedForThePrinter) {
  ASSERT_TRUE(CreateUffFileName(&context_));
  const std::u16string first = FontFilePath();
  EXPECT_EQ(std::u16string(context_.szFontFile), first);
  ASSERT_TRUE(CreateUffFileName(&context_));
  EXPECT_NE(FontFilePath(), first);
  EXPECT_TRUE(kv::host::DirectoryExists(u"C:\\Windows\\System32\\spool\\drivers\\unifont"));
}

}  // namespace
