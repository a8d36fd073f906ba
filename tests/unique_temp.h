// Names in the shared temporary folder that belong to one test of one process: test programs
// of one build or of several may run at once, and test names repeat across suites.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvtest {

// PREFIX-Suite.Test-pid, with the slashes of parameterised names made plain.
inline std::string UniqueTempName(const std::string& prefix) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + info->test_suite_name() + "." + info->name() + "-" + std::to_string(getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

inline std::filesystem::path UniqueTempPath(const std::string& prefix) {
  return std::filesystem::path(testing::TempDir()) / UniqueTempName(prefix);
}

}  // namespace kvtest
