// The soft-font readers: display names from the faces and escapes, and metric and
// cartridge files that are damaged in every way the installer must refuse, each read from
// a buffer of exactly the file's size so that a read outside it is caught.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/soft_font_reader.h"
#include "platform/heap.h"
#include "samples/tools/soft_font_builder.h"

namespace {

using kvsoftfont::BuildPcm;
using kvsoftfont::BuildPfm;
using kvsoftfont::PfmLayout;
using kvsoftfont::PfmSpec;
using Bytes = std::vector<uint8_t>;

// Writes in little-endian order over four existing bytes and does not grow the buffer, so at + 4
// must not exceed its size. A value of 0x0102 at 2 stores 02 01 00 00 from byte 2 on.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A copy on the heap of exactly the file's size.
std::unique_ptr<BYTE[]> Exact(const Bytes& b) {
  // An empty file gets one byte and no copy, since data() of an empty vector may be null.
  std::unique_ptr<BYTE[]> copy(new BYTE[b.size() ? b.size() : 1]);
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  return copy;
}

// The two markers keep a file that was refused apart from a font that was read but has no name for
// the language. The font points into the copy, so the copy has to outlive the call that forms the
// name.
std::u16string NameOf(const PfmSpec& spec, DWORD pdl) {
  const Bytes b = BuildPfm(spec);
  auto copy = Exact(b);
  PfmFont font;
  if (!ReadPfmFont(copy.get(), b.size(), &font)) return u"<unreadable>";
  LPWSTR name = GetPfmFontName(font, pdl);
  if (!name) return u"<none>";
  std::u16string out(name);
  LocalFree(name);
  return out;
}

// The height is rounded to whole points, with halves going up: 8.50 gives 9pt and 10.5 gives 11pt.
// Weight 3 adds -Bd, -3 adds -Lt and 0 adds nothing. Without a usable height, as with 0 or
// #HEIGHT, the style and weight are dropped too and the bare face is left. ~XL~ parts the two
// languages, which may stand in either order.
TEST(SoftFontNames, FromTheFaceAndTheEscapeOfTheLanguage) {
  struct Case {
    const char* escape;
    DWORD pdl;
    const char16_t* name;
  } cases[] = {
      // PCL 5: the height before 'v', an italic style, the stroke weight.
      {"\x1B(s1p12.00v1s3b4101T", 1, u"Face 12pt-It-Bd"},
      {"\x1B(s0p12.00v0s-3b4101T", 1, u"Face 12pt-Lt"},
      {"\x1B(S0P10.5V1S0B4101T", 1, u"Face 11pt-It"},
      {"\x1B(s0p0v0s0b4101T", 1, u"Face"},
      {"\x1B(s1p#HEIGHTv1s3b4101T", 1, u"Face"},
      {"\x1B(s0p8.50v~XL~!KV!Sel!", 1, u"Face 9pt"},
      {"!KV!Sel!~XL~\x1B(s0p14v0s0b0T", 1, u"Face 14pt"},
      // PCL 6: the face alone.
      {"!KV!Sel!", 2, u"Face"},
      {"\x1B(s1p12.00v1s3b4101T~XL~!KV!Sel!", 2, u"Face"},
      // An escape of the other language, or a language of neither kind.
      {"\x1B(s0p12.00v0s0b0T", 2, u"<none>"},
      {"!KV!Sel!", 1, u"<none>"},
      {"~XL~", 2, u"<none>"},
      {"\x1B(s0p12.00v0s0b0T", 3, u"<none>"},
      {"", 1, u"<none>"},
  };
  for (const Case& c : cases) {
    // Skips a leading escape character so that the trace stays printable. For the empty escape,
    // index 0 is the terminator and nothing is skipped.
    SCOPED_TRACE(testing::Message() << c.escape + (c.escape[0] == 0x1B) << " language " << c.pdl);
    PfmSpec spec;
    spec.face = "Face";
    spec.escape = c.escape;
    EXPECT_EQ(NameOf(spec, c.pdl), c.name);
  }
}

TEST(SoftFontNames, NeedDriverInformationAnEscapeAndAFace) {
  PfmSpec spec;
  spec.escape = "!KV!Sel!";
  spec.driverInfo = false;
  EXPECT_EQ(NameOf(spec, 2), u"<none>");

  spec.driverInfo = true;
  Bytes b = BuildPfm(spec, nullptr);
  PfmLayout layout;
  b = BuildPfm(spec, &layout);
  // Offset 8 of the driver information holds the escape's position. Setting it to 0 leaves a file
  // that still reads, so it is the naming alone that has to fail.
  Put32(b, layout.driverInfo + 8, 0);  // no escape
  auto copy = Exact(b);
  PfmFont font;
  ASSERT_TRUE(ReadPfmFont(copy.get(), b.size(), &font));
  EXPECT_EQ(GetPfmFontName(font, 2), nullptr);

  // Only the built bytes were changed above. The spec still has its escape and driver information,
  // so the empty face is the one thing missing here.
  spec.face = "";
  EXPECT_EQ(NameOf(spec, 2), u"<none>");
}

TEST(SoftFontNames, KeepAtMostSeventyNineCharacters) {
  PfmSpec spec;
  spec.face = std::string(100, 'F');
  spec.escape = "\x1B(s1p12.00v1s3b0T~XL~!KV!Sel!";
  EXPECT_EQ(NameOf(spec, 2), std::u16string(79, u'F'));
  // The suffixes are cut with the name.
  spec.face = std::string(70, 'F');
  // The suffix " 12pt-It-Bd" has 11 characters, and 70 + 11 = 81. The limit of 79 therefore takes
  // off the last two, "Bd".
  EXPECT_EQ(NameOf(spec, 1), std::u16string(70, u'F') + u" 12pt-It-");
}

TEST(SoftFontNames, AreConvertedThroughTheAnsiCodePage) {
  PfmSpec spec;
  // Code page 1252 maps byte 0x80 to the euro sign, U+20AC. Widening the bytes one by one would
  // get 0xE9 right but turn 0x80 into U+0080.
  spec.face = "Caf\xE9 \x80";
  spec.escape = "!KV!Sel!";
  EXPECT_EQ(NameOf(spec, 2), u"Caf\u00E9 \u20AC");
}

TEST(SoftFontReader, TakesTheFieldsAndPartsOfASoundFont) {
  PfmSpec spec;
  spec.pitchAndFamily = 0x21;
  spec.firstChar = 40;
  spec.lastChar = 49;
  spec.kernPairs = {{'A', 'V', -5}, {'T', 'o', 3}};
  PfmLayout layout;
  const Bytes b = BuildPfm(spec, &layout);
  auto copy = Exact(b);
  PfmFont font;
  ASSERT_TRUE(ReadPfmFont(copy.get(), b.size(), &font));
  EXPECT_EQ(font.dfSize, b.size());
  // Ten characters, 40 to 49, and one width more behind them.
  EXPECT_EQ(font.cWidths, 11u);
  EXPECT_EQ(font.pWidths, copy.get() + kPfmHeaderSize);
  EXPECT_EQ(font.pExtMetrics, copy.get() + layout.extMetrics);
  EXPECT_EQ(font.pKernPairs, copy.get() + layout.kernTable);
  EXPECT_EQ(font.cKernPairs, 2u);
  EXPECT_STREQ(font.pszFace, "Courier");
  EXPECT_TRUE(font.bDriverInfo);
  EXPECT_STREQ(font.pszEscape, spec.escape.c_str());
  EXPECT_EQ(font.dfAscent, 38);
  EXPECT_EQ(font.dfPixHeight, 50);
  EXPECT_EQ(font.dfFirstChar, 40);

  // Offsets of 0, and at or past the font's end, are parts the font does not have.
  Bytes without = b;
  // Within the extension, offset 2 leads to the extended metrics, 14 to the kerning table and 22
  // to the driver information. The last value is so large that adding a part's size to it could
  // wrap around in 32 bits and look like a small offset.
  Put32(without, layout.extension + 2, 0);
  Put32(without, layout.extension + 14, static_cast<uint32_t>(without.size()));
  Put32(without, layout.extension + 22, 0xFFFFFFF0u);
  auto copy2 = Exact(without);
  // Reads into the PfmFont filled above, so the checks below also show that pointers from an
  // earlier read do not survive.
  ASSERT_TRUE(ReadPfmFont(copy2.get(), without.size(), &font));
  EXPECT_EQ(font.pExtMetrics, nullptr);
  EXPECT_EQ(font.pKernPairs, nullptr);
  EXPECT_FALSE(font.bDriverInfo);
  EXPECT_EQ(font.pszEscape, nullptr);
}

TEST(SoftFontReader, AKernTableWithoutItsEndKeepsTheWholePairsWithinTheFont) {
  PfmSpec spec;
  spec.kernPairs = {{'A', 'V', -5}, {'T', 'o', 3}};
  PfmLayout layout;
  Bytes b = BuildPfm(spec, &layout);
  // The ending record and half of the second pair cut off.
  b.resize(b.size() - 6);
  // The size at offset 2 has to follow the cut. Otherwise the font would be refused for a size
  // past the file before its pairs mattered.
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  auto copy = Exact(b);
  PfmFont font;
  ASSERT_TRUE(ReadPfmFont(copy.get(), b.size(), &font));
  EXPECT_EQ(font.cKernPairs, 1u);
}

// Each damage, applied to a sound variable-pitch font with every part.
struct Damage {
  const char* what;
  // Gets a fresh copy of the sound bytes and the offsets of the undamaged font. A change that
  // shortens the file must also correct the size at offset 2, or the size is what gets refused and
  // the intended damage goes untested.
  std::function<void(Bytes&, const PfmLayout&)> apply;
};

std::vector<Damage> Damages() {
  return {
      {"shorter than the header", [](Bytes& b, const PfmLayout&) { b.resize(kPfmHeaderSize - 1); }},
      {"a size of 0", [](Bytes& b, const PfmLayout&) { Put32(b, 2, 0); }},
      {"a size below the header", [](Bytes& b, const PfmLayout&) { Put32(b, 2, kPfmHeaderSize - 1); }},
      {"a size past the file", [](Bytes& b, const PfmLayout&) { Put32(b, 2, static_cast<uint32_t>(b.size() + 1)); }},
      {"a reversed character range", [](Bytes& b, const PfmLayout&) { b[96] = static_cast<uint8_t>(b[95] - 1); }},
      {"widths past the end",
       [](Bytes& b, const PfmLayout&) {
         // Bytes 95 and 96 are the first and last character. A range of 0 to 255 calls for 256 + 1
         // widths, more than this file holds.
         b[95] = 0;
         b[96] = 255;
       }},
      {"an extension past the end", [](Bytes& b, const PfmLayout& l) { Put32(b, 2, static_cast<uint32_t>(l.extension + 29)); }},
      {"extended metrics running past the end",
       [](Bytes& b, const PfmLayout& l) { Put32(b, l.extension + 2, static_cast<uint32_t>(b.size() - 51)); }},
      {"driver information running past the end",
       [](Bytes& b, const PfmLayout& l) { Put32(b, l.extension + 22, static_cast<uint32_t>(b.size() - 11)); }},
      {"an escape past the end",
       [](Bytes& b, const PfmLayout& l) { Put32(b, l.driverInfo + 8, static_cast<uint32_t>(b.size())); }},
      {"an escape without its terminator",
       [](Bytes& b, const PfmLayout& l) {
         // Cuts the file five bytes into the escape and makes that its stated size. The kerning
         // offset is cleared so that the missing terminator is the damage left to find.
         b.resize(l.escape + 5);
         Put32(b, 2, static_cast<uint32_t>(b.size()));
         Put32(b, l.extension + 14, 0);
       }},
      {"a face past the end", [](Bytes& b, const PfmLayout&) { Put32(b, 105, static_cast<uint32_t>(b.size())); }},
      {"a face without its terminator",
       [](Bytes& b, const PfmLayout& l) {
         // Leaves "Cou" of the face "Courier" at the very end of the buffer. A search for the
         // terminator that ignored the font's size would read outside the allocation.
         b.resize(l.face + 3);
         Put32(b, 2, static_cast<uint32_t>(b.size()));
         Put32(b, l.extension + 14, 0);
         Put32(b, l.extension + 22, 0);
       }},
  };
}

// Pairs are added because a spec has none by default, and the pitch value selects a variable-pitch
// font, which carries widths. Damage to a part the font lacks would test nothing.
PfmSpec EveryPart() {
  PfmSpec spec;
  spec.pitchAndFamily = 0x21;
  spec.kernPairs = {{'A', 'V', -5}};
  return spec;
}

TEST(SoftFontReader, RefusesDamagedMetricFiles) {
  PfmLayout layout;
  const Bytes sound = BuildPfm(EveryPart(), &layout);
  {
    // The loop below checks only that a read fails, not why. If the undamaged font were refused as
    // well, each case would pass without proving anything.
    auto copy = Exact(sound);
    PfmFont font;
    ASSERT_TRUE(ReadPfmFont(copy.get(), sound.size(), &font)) << "the undamaged font";
  }
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.what);
    Bytes b = sound;
    d.apply(b, layout);
    auto copy = Exact(b);
    PfmFont font;
    EXPECT_FALSE(ReadPfmFont(copy.get(), b.size(), &font));
  }
}

TEST(SoftFontReader, RefusesDamagedCartridges) {
  PfmSpec a;
  a.face = "Alpha";
  a.escape = "!KV!A!";
  PfmSpec b;
  b.face = "Beta";
  b.escape = "!KV!B!";
  const Bytes fontA = BuildPfm(a);
  const Bytes sound = BuildPcm("Cartridge", {fontA, BuildPfm(b)});
  // The first font starts at 16 + 10 = 26. Its size field lies 2 bytes further on, which is where
  // the cases with a size of 0 write.
  const uint32_t first = 16 + 10;  // the head, then "Cartridge" and its terminator

  // The fonts a walk finds, by face; "<refused>" when the head is refused.
  auto walk = [](const Bytes& file) {
    std::vector<std::string> faces;
    auto copy = Exact(file);
    PcmCartridge cartridge;
    if (!ReadPcmCartridge(copy.get(), file.size(), &cartridge)) return std::vector<std::string>{"<refused>"};
    DWORD at = cartridge.dwFirstFont;
    PfmFont font;
    // NextPcmFont moves the position on by itself. The guard ends a walk that stands still after
    // 100 steps, so such an error shows up as a wrong list and not as a hanging test.
    for (int guard = 0; guard < 100 && NextPcmFont(cartridge, &at, &font); ++guard) faces.emplace_back(font.pszFace);
    return faces;
  };
  EXPECT_EQ(walk(sound), (std::vector<std::string>{"Alpha", "Beta"}));

  // Damage to the head refuses the whole cartridge, while damage among the fonts only ends the
  // walk and keeps the faces found before it. A first font past the end belongs to the second
  // kind: the head is accepted and the list is empty.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> apply;
    std::vector<std::string> faces;
  } cases[] = {
      {"shorter than its head", [](Bytes& f) { f.resize(15); }, {"<refused>"}},
      {"another first value", [](Bytes& f) { Put32(f, 0, 3245); }, {"<refused>"}},
      {"an end past the file", [](Bytes& f) { Put32(f, 4, static_cast<uint32_t>(f.size() + 1)); }, {"<refused>"}},
      {"a name past the end", [](Bytes& f) { Put32(f, 8, static_cast<uint32_t>(f.size())); }, {"<refused>"}},
      {"a name without its terminator",
       [](Bytes& f) {
         // Keeps the 16-byte head and "Cart". The end at offset 4 is set to 20 as well, so the
         // head is not refused merely for an end past the file.
         f.resize(20);
         Put32(f, 4, 20);
       },
       {"<refused>"}},
      {"a first font past the end", [](Bytes& f) { Put32(f, 12, static_cast<uint32_t>(f.size())); }, {}},
      // A size of 0 would never move the walk on: it ends there.
      {"a font of size 0", [first](Bytes& f) { Put32(f, first + 2, 0); }, {}},
      {"a second font of size 0",
       [first, &fontA](Bytes& f) { Put32(f, first + fontA.size() + 2, 0); },
       {"Alpha"}},
      {"a font running past the end of the fonts",
       [first](Bytes& f) { Put32(f, 4, static_cast<uint32_t>(first + 200)); },
       {}},
      {"fonts ending early", [first, &fontA](Bytes& f) { Put32(f, 4, static_cast<uint32_t>(first + fontA.size())); }, {"Alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes f = sound;
    c.apply(f);
    EXPECT_EQ(walk(f), c.faces);
  }
}

}  // namespace
