// Writes the sample soft fonts into the folder given: single-font metric files and one
// cartridge, with PCL 5 escapes, PCL 6 escapes and both joined, fixed and variable
// pitch, extended metrics, kerning pairs and a face name as long as the field allows.
#include <cstdio>
#include <fstream>
#include <string>

#include "soft_font_builder.h"

using kvsoftfont::BuildPcm;
using kvsoftfont::BuildPfm;
using kvsoftfont::PfmSpec;

namespace {

// Binary mode keeps line-feed bytes in the metrics from being translated. A folder that cannot be
// opened leaves the stream failed and the write without effect, so the one test at the end covers
// that case too.
bool Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

PfmSpec Courier() {
  PfmSpec s;
  s.face = "Courier";
  s.escape = "\x1B(s0p10.00h12.00v0s0b4099T~XL~!KVXL!Courier!";
  return s;
}

PfmSpec TimesBoldItalic() {
  PfmSpec s;
  s.face = "Times Roman";
  s.escape = "\x1B(s1p12.00v1s3b4101T~XL~!KVXL!TimesBoldItalic!";
  s.italic = 1;
  s.weight = 700;
  // Bit 0 makes BuildPfm write a width table. No widths are given, so it derives them from
  // avgWidth: 24 - 4 + (i * 7) % 9, which stays between 20 and 28. Characters 32 to 255 take 255 -
  // 32 + 2 = 225 entries.
  s.pitchAndFamily = 0x11;
  s.pixWidth = 0;
  s.avgWidth = 24;
  s.maxWidth = 48;
  s.lastChar = 255;
  s.etm[11] = -160;  // slanted
  // BuildPfm puts the number of pairs into etm[24] and ends the table with a zero record, so these
  // six pairs take 7 * 4 = 28 bytes.
  s.kernPairs = {{'V', 'A', -6}, {'A', 'V', -6}, {'T', 'o', -4}, {'A', 'T', -5}, {'L', 'T', -7}, {'T', 'A', -5}};
  return s;
}

PfmSpec LinePrinter() {
  PfmSpec s;
  s.face = "Line Printer";
  s.escape = "\x1B(s0p16.67h8.50v0s-3b0T";
  s.points = 8;
  s.pixWidth = 18;
  s.pixHeight = 35;
  s.avgWidth = 18;
  s.maxWidth = 18;
  s.weight = 300;
  // The extension's offset of the extended metrics then stays 0, and the face name follows the
  // extension directly.
  s.extMetrics = false;
  return s;
}

PfmSpec Univers() {
  PfmSpec s;
  s.face = "Univers";
  s.escape = "\x1B(s1p10.00v0s0b4148T~XL~!KVXL!Univers!";
  s.pitchAndFamily = 0x21;
  s.pixWidth = 0;
  s.avgWidth = 22;
  s.maxWidth = 44;
  s.kernPairs = {{'W', 'a', -3}, {'Y', 'o', -4}, {'P', 'A', -5}};
  return s;
}

PfmSpec CgOmega() {
  PfmSpec s;
  s.face = "CG Omega";
  s.escape = "\x1B(s1p14.00v0s0b4113T~XL~!KVXL!CGOmega!";
  s.pitchAndFamily = 0x21;
  s.pixWidth = 0;
  s.avgWidth = 26;
  s.maxWidth = 52;
  // A range that differs from the default one changes the size of the width table: 200 - 30 + 2 =
  // 172 entries.
  s.firstChar = 30;
  s.lastChar = 200;
  s.extMetrics = false;
  return s;
}

PfmSpec LetterGothic() {
  PfmSpec s;
  s.face = "Letter Gothic";
  s.escape = "!KVXL!LetterGothic!";
  s.pixWidth = 25;
  s.avgWidth = 25;
  s.maxWidth = 25;
  return s;
}

PfmSpec LongName() {
  PfmSpec s;
  // 79 characters, the most a face name keeps.
  s.face = "Kelvane Sample Display Face with a Name as Long as the Installer Lists Fonts By";
  s.escape = "\x1B(s1p24.00v0s0b4200T~XL~!KVXL!Display!";
  s.pitchAndFamily = 0x51;
  s.pixWidth = 0;
  s.avgWidth = 60;
  s.maxWidth = 96;
  // Only the capitals A to Z, so the width table has 90 - 65 + 2 = 27 entries.
  s.firstChar = 65;
  s.lastChar = 90;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_soft_fonts FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The chain stops at the first file that fails, so later fonts are then neither built nor
  // written.
  const bool ok = Write(folder, "KVCOUR12.PFM", BuildPfm(Courier())) &&
                  Write(folder, "KVTMSBI.PFM", BuildPfm(TimesBoldItalic())) &&
                  Write(folder, "KVLINE.PFM", BuildPfm(LinePrinter())) &&
                  Write(folder, "KVOFFICE.PCM",
                        BuildPcm("KV Office Fonts", {BuildPfm(Univers()), BuildPfm(CgOmega()),
                                                     BuildPfm(LetterGothic()), BuildPfm(LongName())}));
  if (!ok) std::fprintf(stderr, "make_soft_fonts: cannot write into %s\n", folder.c_str());
  // A failed write ends with 1, a wrong command line with 2.
  return ok ? 0 : 1;
}
