// Debugger output, kept for the host.
#include <gtest/gtest.h>

#include "platform/debugapi.h"
#include "platform/host/debug_output.h"

namespace {

TEST(DebugOutputTest, KeepsBothKindsOfTextUntilTaken) {
  kv::host::TakeDebugOutput();
  OutputDebugStringA("first\n");
  OutputDebugStringW(u"zw\u00F6lf\n");
  OutputDebugStringA(nullptr);
  EXPECT_EQ(kv::host::TakeDebugOutput(), "first\nzw\xC3\xB6lf\n");
  EXPECT_EQ(kv::host::TakeDebugOutput(), "");
}

}  // namespace
