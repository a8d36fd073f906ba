// Building and reading device-mode blocks byte by byte for the device-mode tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/private_devmode.h"

namespace kvtest {

// A public device mode with a distinct value in every field the operations read.
inline DEVMODEW MakePublicDevMode() {
  DEVMODEW dm{};
  const std::u16string device = u"Kelvane KV-4200";
  std::memcpy(dm.dmDeviceName, device.c_str(), (device.size() + 1) * sizeof(WCHAR));
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmDriverExtra = 0;  // a record of its own, with nothing behind it
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPaperLength = 2970;
  dm.dmPaperWidth = 2100;
  dm.dmScale = 100;
  dm.dmCopies = 3;
  dm.dmDefaultSource = DMBIN_AUTO;
  dm.dmPrintQuality = 600;
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmDuplex = DMDUP_HORIZONTAL;
  dm.dmYResolution = 600;
  dm.dmTTOption = DMTT_DOWNLOAD;
  dm.dmCollate = DMCOLLATE_TRUE;
  const std::u16string form = u"A4";
  std::memcpy(dm.dmFormName, form.c_str(), (form.size() + 1) * sizeof(WCHAR));
  dm.dmICMMethod = DMICMMETHOD_SYSTEM;
  dm.dmICMIntent = DMICM_COLORIMETRIC;
  dm.dmMediaType = DMMEDIA_USER + 2;
  return dm;
}

// A block of n bytes beginning with the header (size, "IUVK", version).
inline std::vector<uint8_t> MakeBlock(size_t n, DWORD version, DWORD size_in_header, uint8_t fill = 0) {
  std::vector<uint8_t> block(n, fill);
  OEM_DMEXTRAHEADER header{size_in_header, kPrivateDevModeSignature, version};
  std::memcpy(block.data(), &header, sizeof(header));
  return block;
}

inline PrivateDevMode* AsDevMode(std::vector<uint8_t>& block) {
  return reinterpret_cast<PrivateDevMode*>(block.data());
}

// Expected bytes at an offset.
struct Field {
  size_t offset;
  std::vector<uint8_t> bytes;
};

template <typename T>
Field Value(size_t offset, T value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return {offset, bytes};
}
inline Field U16(size_t offset, uint16_t v) { return Value(offset, v); }
inline Field U32(size_t offset, uint32_t v) { return Value(offset, v); }
inline Field I32(size_t offset, int32_t v) { return Value(offset, v); }
inline Field F32(size_t offset, float v) { return Value(offset, v); }
// count 32-bit values, all v.
inline Field U32s(size_t offset, size_t count, uint32_t v) {
  Field f{offset, {}};
  for (size_t i = 0; i < count; ++i) {
    Field one = U32(0, v);
    f.bytes.insert(f.bytes.end(), one.bytes.begin(), one.bytes.end());
  }
  return f;
}
// UTF-16 text with its terminator.
inline Field Text(size_t offset, const std::u16string& s) {
  Field f{offset, std::vector<uint8_t>((s.size() + 1) * 2, 0)};
  std::memcpy(f.bytes.data(), s.data(), s.size() * 2);
  return f;
}

// UTF-16 text as it stands, without a terminator.
inline Field Raw(size_t offset, const std::u16string& s) {
  Field f{offset, std::vector<uint8_t>(s.size() * 2, 0)};
  std::memcpy(f.bytes.data(), s.data(), s.size() * 2);
  return f;
}

// Every listed field holds its bytes, and every other byte equals the one in `rest`.
inline void ExpectFields(const std::vector<uint8_t>& block, const std::vector<Field>& fields,
                         const std::vector<uint8_t>& rest) {
  ASSERT_EQ(block.size(), rest.size());
  std::vector<bool> listed(block.size(), false);
  for (const Field& f : fields) {
    ASSERT_LE(f.offset + f.bytes.size(), block.size()) << "field at " << f.offset;
    for (size_t i = 0; i < f.bytes.size(); ++i) {
      EXPECT_EQ(block[f.offset + i], f.bytes[i]) << "byte " << f.offset + i << " of the field at " << f.offset;
      listed[f.offset + i] = true;
    }
  }
  for (size_t i = 0; i < block.size(); ++i)
    if (!listed[i]) {
      EXPECT_EQ(block[i], rest[i]) << "unlisted byte " << i;
    }
}

// A parameter block as the core driver builds it, with placeholder printer and module
// handles unless given.
inline OEMDMPARAM MakeParam(DEVMODEW* public_in, DEVMODEW* public_out, void* in, void* out,
                            DWORD buf_size = kPrivateDevModeSize, HANDLE printer = reinterpret_cast<HANDLE>(0x10)) {
  OEMDMPARAM p{};
  p.cbSize = sizeof(OEMDMPARAM);
  p.hPrinter = printer;
  p.hModule = reinterpret_cast<HANDLE>(0x20);
  p.pPublicDMIn = public_in;
  p.pPublicDMOut = public_out;
  p.pOEMDMIn = in;
  p.pOEMDMOut = out;
  p.cbBufSize = buf_size;
  return p;
}

}  // namespace kvtest
