// Builds PCL soft-font metric files (.PFM) and cartridge files (.PCM) byte by byte: the
// sample fonts come from it, and tests build their fixtures (damaged ones among them)
// with it. Plain C++ without the platform, so that the build runs it as a tool.
//
// A metric file is laid out as: the 117-byte header, the width table of a variable-pitch
// font, the 30-byte extension, the extended text metrics, the face name, the driver
// information, its font-selection escape, and the pair-kern table ended by a zero record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kvsoftfont {

struct KernPair {
  uint8_t first;
  uint8_t second;
  int16_t amount;
};

struct PfmSpec {
  std::string face = "Courier";
  std::string escape = "\x1B(s0p10.00h12.00v0s0b4099T";
  std::string copyright = "Sample soft font of the KV printer family";
  uint16_t points = 12;
  uint16_t vertRes = 300;
  uint16_t horizRes = 300;
  int16_t ascent = 38;
  int16_t internalLeading = 8;
  int16_t externalLeading = 2;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint16_t weight = 400;
  uint8_t charSet = 0;
  uint16_t pixWidth = 30;   // 0 for a proportional font
  uint16_t pixHeight = 50;
  uint8_t pitchAndFamily = 0x30;  // bit 0 set: variable pitch, with a width table
  uint16_t avgWidth = 30;
  uint16_t maxWidth = 30;
  uint8_t firstChar = 32;
  uint8_t lastChar = 126;
  uint8_t defaultChar = 95;  // from firstChar
  uint8_t breakChar = 0;
  // A variable-pitch font's lastChar - firstChar + 2 widths; filled from avgWidth when empty.
  std::vector<uint16_t> widths;
  bool extMetrics = true;
  int16_t etm[26] = {52, 240, 0, 240, 6, 240, 1000, 560, 430, 600, 200, 0, 300, -120, 600, 600, 100, 50,
                     0,  0,   0, 0,   250, 50, 0, 0};  // with etm[24], the kern-pair count, set from kernPairs
  std::vector<KernPair> kernPairs;
  bool kernTable = false;  // a table (ended by a zero record) even without pairs
  bool driverInfo = true;
};

namespace detail {
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline size_t Append(std::vector<uint8_t>& b, const void* data, size_t size) {
  const size_t at = b.size();
  b.resize(at + size);
  if (size) std::memcpy(b.data() + at, data, size);
  return at;
}
inline size_t AppendString(std::vector<uint8_t>& b, const std::string& s) {
  const size_t at = Append(b, s.data(), s.size());
  b.push_back(0);
  return at;
}
}  // namespace detail

// Offsets within a built metric file, for tests that damage one part.
struct PfmLayout {
  size_t extension = 0;
  size_t extMetrics = 0;
  size_t face = 0;
  size_t driverInfo = 0;
  size_t escape = 0;
  size_t kernTable = 0;
};

inline std::vector<uint8_t> BuildPfm(const PfmSpec& s, PfmLayout* layout = nullptr) {
  using namespace detail;
  std::vector<uint8_t> b(117, 0);
  PfmLayout l;
  Put16(b, 0, 0x0100);
  std::memcpy(b.data() + 6, s.copyright.data(), s.copyright.size() < 59 ? s.copyright.size() : 59);
  Put16(b, 66, 0x0080);  // a device font
  Put16(b, 68, s.points);
  Put16(b, 70, s.vertRes);
  Put16(b, 72, s.horizRes);
  Put16(b, 74, static_cast<uint16_t>(s.ascent));
  Put16(b, 76, static_cast<uint16_t>(s.internalLeading));
  Put16(b, 78, static_cast<uint16_t>(s.externalLeading));
  b[80] = s.italic;
  b[81] = s.underline;
  b[82] = s.strikeOut;
  Put16(b, 83, s.weight);
  b[85] = s.charSet;
  Put16(b, 86, s.pixWidth);
  Put16(b, 88, s.pixHeight);
  b[90] = s.pitchAndFamily;
  Put16(b, 91, s.avgWidth);
  Put16(b, 93, s.maxWidth);
  b[95] = s.firstChar;
  b[96] = s.lastChar;
  b[97] = s.defaultChar;
  b[98] = s.breakChar;
  if (s.pitchAndFamily & 1) {
    std::vector<uint16_t> widths = s.widths;
    const int count = s.lastChar >= s.firstChar ? s.lastChar - s.firstChar + 2 : 0;
    if (widths.empty())
      for (int i = 0; i < count; ++i) widths.push_back(static_cast<uint16_t>(s.avgWidth - 4 + (i * 7) % 9));
    for (uint16_t w : widths) {
      const size_t at = b.size();
      b.resize(at + 2);
      Put16(b, at, w);
    }
  }
  l.extension = b.size();
  b.resize(b.size() + 30, 0);
  Put16(b, l.extension, 30);
  if (s.extMetrics) {
    int16_t etm[26];
    std::memcpy(etm, s.etm, sizeof etm);
    etm[24] = static_cast<int16_t>(s.kernPairs.size());
    l.extMetrics = b.size();
    for (int16_t v : etm) {
      const size_t at = b.size();
      b.resize(at + 2);
      Put16(b, at, static_cast<uint16_t>(v));
    }
  }
  l.face = AppendString(b, s.face);
  if (s.driverInfo) {
    l.driverInfo = b.size();
    b.resize(b.size() + 16, 0);
    Put16(b, l.driverInfo, 16);
    Put16(b, l.driverInfo + 2, 0x0200);
    l.escape = AppendString(b, s.escape);
    Put32(b, l.driverInfo + 8, static_cast<uint32_t>(l.escape));
  }
  if (s.kernTable || !s.kernPairs.empty()) {
    l.kernTable = b.size();
    for (const KernPair& k : s.kernPairs) {
      const size_t at = b.size();
      b.resize(at + 4);
      b[at] = k.first;
      b[at + 1] = k.second;
      Put16(b, at + 2, static_cast<uint16_t>(k.amount));
    }
    b.resize(b.size() + 4, 0);
  }
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 105, static_cast<uint32_t>(l.face));
  Put32(b, l.extension + 2, static_cast<uint32_t>(l.extMetrics));
  Put32(b, l.extension + 14, static_cast<uint32_t>(l.kernTable));
  Put32(b, l.extension + 22, static_cast<uint32_t>(l.driverInfo));
  if (layout) *layout = l;
  return b;
}

// The cartridge: its head (3244, the end of the fonts, the name's offset, the first
// font's offset), its name, then the fonts one after another.
inline std::vector<uint8_t> BuildPcm(const std::string& name, const std::vector<std::vector<uint8_t>>& fonts) {
  using namespace detail;
  std::vector<uint8_t> b(16, 0);
  const size_t nameAt = AppendString(b, name);
  if (b.size() % 2) b.push_back(0);
  const size_t first = b.size();
  for (const auto& f : fonts) Append(b, f.data(), f.size());
  Put32(b, 0, 3244);
  Put32(b, 4, static_cast<uint32_t>(b.size()));
  Put32(b, 8, static_cast<uint32_t>(nameAt));
  Put32(b, 12, static_cast<uint32_t>(first));
  return b;
}

}  // namespace kvsoftfont
