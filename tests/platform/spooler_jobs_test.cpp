#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/host/clock.h"
#include "tests/platform/spooler_fixture.h"

namespace {

class JobsTest : public SpoolerTest {
 protected:
  DWORD Start(HANDLE h, const char16_t* document, const char16_t* datatype = u"RAW") {
    DOC_INFO_1W doc{const_cast<LPWSTR>(document), nullptr, const_cast<LPWSTR>(datatype)};
    return StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
  }
  static BOOL Write(HANDLE h, const std::string& data) {
    DWORD written = 0;
    BOOL ok = WritePrinter(h, const_cast<char*>(data.data()), static_cast<DWORD>(data.size()), &written);
    EXPECT_EQ(ok ? data.size() : 0u, written);
    return ok;
  }
  // Everything in the spool folder, by host file name.
  std::vector<std::string> SpoolFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kv::host::ToHostPath(kv::host::SpoolDirectory()), ec))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(JobsTest, ARawJobIsCapturedWhole) {
  kv::host::ScopedManualClock clock;  // 2020-01-01 00:00 UTC
  HANDLE h = Open(u"P1", PRINTER_ACCESS_USE);
  const DWORD id = Start(h, u"HardwareOff");
  ASSERT_NE(0u, id);
  ASSERT_TRUE(StartPagePrinter(h));
  ASSERT_TRUE(Write(h, std::string("\x1b") + "%-12345X@PJL\r\n"));
  ASSERT_TRUE(Write(h, "@PJL SET AUTOOFF=ON\r\n"));
  ASSERT_TRUE(EndPagePrinter(h));

  // While it is written the job is visible and spooling.
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(h, id, 2, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(GetJobW(h, id, 2, buf.data(), needed, &needed));
  auto* j = reinterpret_cast<JOB_INFO_2W*>(buf.data());
  EXPECT_EQ(id, j->JobId);
  EXPECT_EQ(u"HardwareOff", Str(j->pDocument));
  EXPECT_EQ(u"RAW", Str(j->pDatatype));
  EXPECT_EQ(u"P1", Str(j->pPrinterName));
  EXPECT_EQ(u"User", Str(j->pUserName));
  EXPECT_EQ(u"KV Test Driver", Str(j->pDriverName));
  EXPECT_TRUE(j->Status & JOB_STATUS_SPOOLING);
  EXPECT_EQ(2020, j->Submitted.wYear);
  EXPECT_EQ(1, j->Submitted.wMonth);
  EXPECT_EQ(0, j->Submitted.wHour);
  ASSERT_NE(nullptr, j->pDevMode);
  EXPECT_EQ(1, reinterpret_cast<BYTE*>(j->pDevMode)[0]) << "the printer's device mode";
  EXPECT_TRUE(kv::host::ListSpooledJobs().empty()) << "not complete yet";

  ASSERT_TRUE(EndDocPrinter(h));
  const auto jobs = kv::host::ListSpooledJobs(u"P1");
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ(id, jobs[0].id);
  EXPECT_EQ(1u, jobs[0].pages);
  EXPECT_EQ(36u, jobs[0].size);
  EXPECT_EQ(kv::host::kManualClockDefaultStart, jobs[0].submitted);
  std::string data;
  ASSERT_TRUE(kv::host::ReadSpooledJob(id, data));
  EXPECT_EQ(std::string("\x1b") + "%-12345X@PJL\r\n@PJL SET AUTOOFF=ON\r\n", data);
  ASSERT_TRUE(GetJobW(h, id, 1, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  EXPECT_TRUE(reinterpret_cast<JOB_INFO_1W*>(buf.data())->Status & JOB_STATUS_PRINTED);
}

TEST_F(JobsTest, AnEmptyJobStillCounts) {
  HANDLE h = Open(u"P1");
  const DWORD id = Start(h, u"SerialNumberJob");
  ASSERT_NE(0u, id);
  ASSERT_TRUE(EndDocPrinter(h));
  const auto jobs = kv::host::ListSpooledJobs();
  ASSERT_EQ(1u, jobs.size());
  EXPECT_EQ(0u, jobs[0].size);
  EXPECT_EQ(u"SerialNumberJob", jobs[0].document);
}

TEST_F(JobsTest, AbortedOrAbandonedJobsLeaveNothing) {
  HANDLE h = Open(u"P1");
  ASSERT_NE(0u, Start(h, u"Aborted"));
  ASSERT_TRUE(Write(h, "half a job"));
  EXPECT_EQ(1u, SpoolFiles().size()) << "the part being written";
  ASSERT_TRUE(AbortPrinter(h));
  EXPECT_TRUE(SpoolFiles().empty());

  HANDLE other = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"P1", &other, nullptr));
  ASSERT_NE(0u, Start(other, u"Abandoned"));
  ASSERT_TRUE(Write(other, "more"));
  ASSERT_TRUE(ClosePrinter(other));
  EXPECT_TRUE(SpoolFiles().empty());
  EXPECT_TRUE(kv::host::ListSpooledJobs().empty());
}

TEST_F(JobsTest, CallsOutOfTurnAndBadDocuments) {
  HANDLE h = Open(u"P1");
  DWORD written = 0;
  char byte = 0;
  EXPECT_FALSE(WritePrinter(h, &byte, 1, &written));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SPL_NO_STARTDOC), GetLastError());
  EXPECT_FALSE(StartPagePrinter(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SPL_NO_STARTDOC), GetLastError());
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SPL_NO_STARTDOC), GetLastError());
  EXPECT_EQ(0u, Start(h, u"Doc", u"PDF"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATATYPE), GetLastError());
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Doc"), nullptr, nullptr};
  EXPECT_EQ(0u, StartDocPrinterW(h, 3, reinterpret_cast<LPBYTE>(&doc)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_LEVEL), GetLastError());
  const DWORD id = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));  // the printer's own data type
  ASSERT_NE(0u, id);
  EXPECT_EQ(0u, Start(h, u"Second"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE), GetLastError()) << "one document at a time";
  ASSERT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(u"RAW", kv::host::ListSpooledJobs()[0].datatype);
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(h, id + 100, 2, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

// A description whose device mode is damaged still lists its job.
TEST_F(JobsTest, ADamagedDeviceModeInADescriptionIsDropped) {
  HANDLE h = Open(u"P1");
  const DWORD id = Start(h, u"doc");
  ASSERT_NE(0u, id);
  ASSERT_TRUE(EndDocPrinter(h));
  std::filesystem::path shd;
  for (const auto& e : std::filesystem::directory_iterator(kv::host::ToHostPath(kv::host::SpoolDirectory())))
    if (e.path().extension() == ".SHD") shd = e.path();
  ASSERT_FALSE(shd.empty());
  std::ofstream(shd, std::ios::app) << "DevMode=0g\n";
  EXPECT_EQ(1u, kv::host::ListSpooledJobs(u"P1").size());
}

TEST_F(JobsTest, EnumJobsListsThePrintersJobsInOrder) {
  kv::host::PrinterSpec p;
  p.name = u"P2";
  p.driver = u"KV Test Driver";
  ASSERT_TRUE(kv::host::AddPrinter(p));
  HANDLE h1 = Open(u"P1"), h2 = Open(u"P2");
  std::vector<DWORD> ids;
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    ids.push_back(Start(h1, name));
    ASSERT_TRUE(EndDocPrinter(h1));
  }
  ASSERT_NE(0u, Start(h2, u"elsewhere"));
  ASSERT_TRUE(EndDocPrinter(h2));
  ASSERT_NE(0u, Start(h1, u"four, in progress"));

  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumJobsW(h1, 1, 10, 1, nullptr, 0, &needed, &count));
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumJobsW(h1, 1, 10, 1, buf.data(), needed, &needed, &count));
  ASSERT_EQ(3u, count);
  auto* jobs = reinterpret_cast<JOB_INFO_1W*>(buf.data());
  EXPECT_EQ(u"two", Str(jobs[0].pDocument));
  EXPECT_EQ(2u, jobs[0].Position);
  EXPECT_EQ(u"four, in progress", Str(jobs[2].pDocument));
  EXPECT_TRUE(jobs[2].Status & JOB_STATUS_SPOOLING);

  ASSERT_TRUE(SetJobW(h1, ids[1], 0, nullptr, JOB_CONTROL_DELETE));
  ASSERT_TRUE(EnumJobsW(h1, 0, 10, 1, buf.data(), needed, &needed, &count));
  EXPECT_EQ(3u, count);
  EXPECT_EQ(u"three", Str(reinterpret_cast<JOB_INFO_1W*>(buf.data())[1].pDocument));
  ASSERT_TRUE(AbortPrinter(h1));
  EXPECT_EQ(3u, kv::host::ListSpooledJobs().size());
  EXPECT_EQ(1u, kv::host::ListSpooledJobs(u"P2").size());

  // A job deleted while it is written keeps nothing.
  const DWORD id = Start(h1, u"cancelled");
  ASSERT_TRUE(SetJobW(h2, id, 0, nullptr, JOB_CONTROL_CANCEL) == FALSE) << "a job of another printer";
  ASSERT_TRUE(SetJobW(h1, id, 0, nullptr, JOB_CONTROL_CANCEL));
  DWORD written = 0;
  char byte = 0;
  EXPECT_FALSE(WritePrinter(h1, &byte, 1, &written));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PRINT_CANCELLED), GetLastError());
  EXPECT_TRUE(EndDocPrinter(h1));
  EXPECT_EQ(2u, kv::host::ListSpooledJobs(u"P1").size());
}

}  // namespace
