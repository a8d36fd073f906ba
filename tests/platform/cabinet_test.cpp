// SetupIterateCabinetW over the sample driver's cabinet (made by gcab at build time).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/setupapi.h"

namespace {

namespace fs = std::filesystem;

// Iterates a sample cabinet with a callback that logs notifications and returns scripted answers,
// so that a test can check both the order of events and how the answers steer the result. A Walk
// goes in as the context pointer: its answer, target and extractedAnswer are set before the call
// and its log is read afterwards. The log is appended to, so a test that counts entries starts
// from a new Walk. The fixture copies the cabinet into a temporary directory and removes that
// directory after the test.
struct Walk {
  std::vector<std::string> seen;  // notification and name
  UINT answer = FILEOP_SKIP;     // for each file
  std::u16string target;
  UINT extractedAnswer = NO_ERROR;

  static UINT CALLBACK Callback(PVOID context, UINT notification, UINT_PTR p1, UINT_PTR) {
    auto* self = static_cast<Walk*>(context);
    auto narrow = [](PCWSTR s) { return std::string(s, s + std::char_traits<char16_t>::length(s)); };
    switch (notification) {
      case SPFILENOTIFY_CABINETINFO:
        self->seen.push_back("cabinet " + narrow(reinterpret_cast<CABINET_INFO_W*>(p1)->CabinetFile));
        return NO_ERROR;
      case SPFILENOTIFY_FILEINCABINET: {
        auto* file = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(p1);
        self->seen.push_back("file " + narrow(file->NameInCabinet));
        // A target is needed only for FILEOP_DOIT. The extra unit copies the terminator, and the
        // whole text must fit the FullTargetName buffer.
        if (self->answer == FILEOP_DOIT) std::char_traits<char16_t>::copy(file->FullTargetName, self->target.c_str(), self->target.size() + 1);
        return self->answer;
      }
      case SPFILENOTIFY_FILEEXTRACTED: {
        auto* paths = reinterpret_cast<FILEPATHS_W*>(p1);
        self->seen.push_back("extracted " + narrow(paths->Source) + " " + std::to_string(paths->Win32Error));
        return self->extractedAnswer;
      }
      default:
        return NO_ERROR;
    }
  }
};

class Cabinet : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvcab-XXXXXX";
    // mkdtemp fills in the X's in place, so the template must be a writable array; dir_ takes a
    // copy because tmpl ends with SetUp.
    dir_ = mkdtemp(tmpl);
    kv::host::SetStateDirectory(dir_);
    fs::create_directories(kv::host::ToHostPath(u"C:\\cab"));
    fs::copy_file(fs::path(KV_BUILD_MODULE_DIR) / "KVLANG.CAB", kv::host::ToHostPath(u"C:\\cab\\KVLANG.CAB"));
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(Cabinet, EveryFileIsOfferedAndOnlyThoseChosenAreExtracted) {
  Walk walk;
  ASSERT_TRUE(SetupIterateCabinetW(u"C:\\cab\\KVLANG.CAB", 0, &Walk::Callback, &walk));
  EXPECT_EQ(walk.seen, (std::vector<std::string>{"cabinet KVLANG.CAB", "file kvresDE.txt", "file kvresEN.txt",
                                                 "file kvresFR.txt"}));
  walk = Walk{};
  walk.answer = FILEOP_DOIT;
  walk.target = u"C:\\cab\\out.txt";
  ASSERT_TRUE(SetupIterateCabinetW(u"C:\\cab\\KVLANG.CAB", 0, &Walk::Callback, &walk));
  // Index 2 comes after the cabinet entry and the first file entry, so a file's extraction is
  // reported before the next file is offered.
  EXPECT_EQ(walk.seen[2], "extracted kvresDE.txt 0");
  std::ifstream in(kv::host::ToHostPath(u"C:\\cab\\out.txt"));
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("KV-4200 donn", 0), 0u);  // each file went to the target: the last one stays
}

TEST_F(Cabinet, AbortsAndUnreadableCabinetsFail) {
  Walk walk;
  walk.answer = FILEOP_ABORT;
  SetLastError(0);
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cab\\KVLANG.CAB", 0, &Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  // The cabinet entry and the first file: the abort ends the walk before the second file is
  // offered.
  EXPECT_EQ(walk.seen.size(), 2u);

  walk = Walk{};
  walk.answer = FILEOP_DOIT;
  walk.target = u"C:\\cab\\out.txt";
  walk.extractedAnswer = ERROR_WRITE_FAULT;
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cab\\KVLANG.CAB", 0, &Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));

  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cab\\missing.cab", 0, &Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the next call reads it. It begins with the cabinet signature, so the refusal has to come from
  // what follows the signature.
  std::ofstream(kv::host::ToHostPath(u"C:\\cab\\bad.cab")) << "MSCF but not a cabinet";
  EXPECT_FALSE(SetupIterateCabinetW(u"C:\\cab\\bad.cab", 0, &Walk::Callback, &walk));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
