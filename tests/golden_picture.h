// Golden pictures: a test's picture is compared with a PNG kept under tests/.
//
//   EXPECT_TRUE(MatchesGolden(picture, "platform/golden/rotated_text.png"));
//
// The path is relative to tests/. Pixels must be equal (a tolerance per colour channel
// may be given). When they differ, the test's picture and a difference picture (expected,
// actual and the differing pixels in red over a pale copy of the expected one, side by
// side and enlarged when small) are written to <build>/golden-diff/, and the message says
// where. To rewrite golden pictures on purpose, run the tests with KV_UPDATE_GOLDEN=1 and
// look at what changed before committing it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/host/gdi.h"

namespace kv::test {

inline std::string GoldenPath(const std::string& relative) { return std::string(KV_TEST_DATA_DIR) + "/" + relative; }

inline kv::host::Picture DifferencePicture(const kv::host::Picture& expected, const kv::host::Picture& actual) {
  const int w = std::max(expected.width, actual.width);
  const int h = std::max(expected.height, actual.height);
  const int scale = std::max(1, std::min(8, 240 / std::max(1, std::max(w, h))));
  const int gap = 4;
  kv::host::Picture out;
  out.width = (3 * w) * scale + 2 * gap;
  out.height = h * scale;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0x808080);
  auto in = [](const kv::host::Picture& p, int x, int y) { return x < p.width && y < p.height; };
  auto pale = [](uint32_t p) {
    const uint32_t grey = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
    const uint32_t v = 192 + grey / 4;
    return (v << 16) | (v << 8) | v;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool have_e = in(expected, x, y), have_a = in(actual, x, y);
      const uint32_t e = have_e ? expected.At(x, y) : 0xFF00FF;
      const uint32_t a = have_a ? actual.At(x, y) : 0xFF00FF;
      const uint32_t d = (have_e && have_a && e == a) ? pale(e) : 0xFF0000;
      const uint32_t panel[3] = {e, a, d};
      for (int k = 0; k < 3; ++k) {
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int ox = k * (w * scale + gap) + x * scale + sx;
            out.pixels[static_cast<size_t>(y * scale + sy) * out.width + ox] = panel[k];
          }
        }
      }
    }
  }
  return out;
}

// tolerance: the largest difference allowed in any colour channel.
inline ::testing::AssertionResult MatchesGolden(const kv::host::Picture& actual, const std::string& relative,
                                                int tolerance = 0) {
  const std::string path = GoldenPath(relative);
  const char* update = std::getenv("KV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!kv::host::WritePng(actual, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  const std::string stem = std::filesystem::path(relative).stem().string();
  const std::string out_dir = std::string(KV_BINARY_DIR) + "/golden-diff";
  auto report = [&](const kv::host::Picture* expected) {
    std::filesystem::create_directories(out_dir);
    const std::string actual_path = out_dir + "/" + stem + ".actual.png";
    kv::host::WritePng(actual, actual_path);
    std::ostringstream msg;
    msg << "\n  the test's picture: " << actual_path;
    if (expected) {
      const std::string diff_path = out_dir + "/" + stem + ".diff.png";
      kv::host::WritePng(DifferencePicture(*expected, actual), diff_path);
      msg << "\n  difference (expected | actual | red where they differ): " << diff_path;
    }
    msg << "\n  (KV_UPDATE_GOLDEN=1 rewrites " << relative << ")";
    return msg.str();
  };
  const auto expected = kv::host::ReadPng(path);
  if (!expected) return ::testing::AssertionFailure() << "no golden picture " << path << report(nullptr);
  if (expected->width != actual.width || expected->height != actual.height) {
    return ::testing::AssertionFailure() << relative << ": " << actual.width << " x " << actual.height
                                         << " pixels, expected " << expected->width << " x " << expected->height
                                         << report(&*expected);
  }
  int differing = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const uint32_t a = actual.At(x, y), e = expected->At(x, y);
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF)));
      }
      if (worst > tolerance) {
        if (differing++ == 0) {
          fx = x;
          fy = y;
        }
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  char first[96];
  std::snprintf(first, sizeof first, "first at (%d, %d): 0x%06X, expected 0x%06X", fx, fy, actual.At(fx, fy),
                expected->At(fx, fy));
  return ::testing::AssertionFailure() << relative << ": " << differing << " pixels differ, " << first
                                       << report(&*expected);
}

}  // namespace kv::test
