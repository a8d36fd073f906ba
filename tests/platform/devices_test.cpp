// The simulated printers at the end of the ports: opening them by name, the management
// channel with its response times, the SCSI pass-through and the bidi objects over them.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/bidispl.h"
#include "platform/host/clock.h"
#include "platform/host/devices.h"
#include "platform/kvdevice.h"
#include "platform/lasterror.h"
#include "tests/platform/spooler_fixture.h"

namespace {

using kv::host::SimulatedObject;
using kv::host::SimulatedPrinter;

SimulatedObject Number(uint32_t v) {
  return {2, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 24)}};
}
SimulatedObject Text(const std::string& s) { return {4, std::vector<uint8_t>(s.begin(), s.end())}; }

class Devices : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    printer_.profile = u"office.json";
    printer_.objects["1.3.6.1.2.1.25.2.2.0"] = Number(262144);
    printer_.objects["/Printer/PenStatus"] = Number(4);
    printer_.objects["/Printer/Model"] = Text("KV-4200");
    printer_.status = {'S', 'N', ':', '1', '2', ';'};
    printer_.address = u"10.1.2.3";
    ASSERT_TRUE(kv::host::BindSimulatedPrinter(u"LPT1:", printer_));
  }

  static HANDLE OpenDevice(const std::u16string& name) {
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }
  // One GET of the objects; the request as the device answered it, or none with the error.
  static bool Get(HANDLE h, std::vector<std::string> ids, KVDEVICE_REQUEST& r, DWORD timeout = 1000,
                  DWORD code = IOCTL_KVDEVICE_GET) {
    r = {};
    r.dwTimeout = timeout;
    r.cObjects = static_cast<DWORD>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) std::strcpy(r.aObjects[i].szObjectId, ids[i].c_str());
    DWORD returned = 0;
    return DeviceIoControl(h, code, &r, sizeof(r), &r, sizeof(r), &returned, nullptr) != FALSE;
  }

  SimulatedPrinter printer_;
};

TEST_F(Devices, APortsPrinterOpensByThePortsNameOrItsAddressAndNothingElseIsADevice) {
  for (const char16_t* name : {u"\\\\.\\LPT1:", u"\\\\.\\lpt1:", u"\\\\.\\10.1.2.3"}) {
    HANDLE h = OpenDevice(name);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << Narrow(name);
    CloseHandle(h);
  }
  // Another port has no printer; the name then is no device and no path either.
  EXPECT_EQ(OpenDevice(u"\\\\.\\LPT2:"), INVALID_HANDLE_VALUE);
  // A device that is there is only opened, never created.
  EXPECT_EQ(CreateFileW(u"\\\\.\\LPT1:", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Devices, GetAnswersTheObjectsThePrinterHasAndSetChangesWhatItKeeps) {
  HANDLE h = OpenDevice(u"\\\\.\\LPT1:");
  KVDEVICE_REQUEST r;
  ASSERT_TRUE(Get(h, {"1.3.6.1.2.1.25.2.2.0", "1.3.6.1.2.1.25.2.2", "/Printer/Model"}, r));
  EXPECT_EQ(r.aObjects[0].dwStatus, KVDEVICE_ANSWERED);
  EXPECT_EQ(r.aObjects[0].bType, 2);
  EXPECT_EQ(r.aObjects[0].cbData, 4);
  uint32_t memory = 0;
  std::memcpy(&memory, r.aObjects[0].abData, 4);
  EXPECT_EQ(memory, 262144u);
  EXPECT_EQ(r.aObjects[1].dwStatus, KVDEVICE_NO_SUCH_OBJECT);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.aObjects[2].abData), r.aObjects[2].cbData), "KV-4200");

  r.aObjects[0].abData[0] = 0;
  r.aObjects[0].abData[1] = 0;
  r.aObjects[0].abData[2] = 2;  // 131072
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_KVDEVICE_SET, &r, sizeof(r), &r, sizeof(r), &returned, nullptr));
  EXPECT_EQ(r.aObjects[0].dwStatus, KVDEVICE_ANSWERED);
  EXPECT_EQ(r.aObjects[1].dwStatus, KVDEVICE_NO_SUCH_OBJECT);  // a printer takes no new objects
  auto kept = kv::host::SimulatedPrinterOf(u"LPT1:");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->objects["1.3.6.1.2.1.25.2.2.0"].data, (std::vector<uint8_t>{0, 0, 2, 0}));
  EXPECT_FALSE(kept->objects.count("1.3.6.1.2.1.25.2.2"));

  // Too many objects for one request, and codes the device does not know.
  r.cObjects = KVDEVICE_MAX_OBJECTS + 1;
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_KVDEVICE_GET, &r, sizeof(r), &r, sizeof(r), &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(DeviceIoControl(h, 0x12345678, &r, sizeof(r), &r, sizeof(r), &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  CloseHandle(h);
}

TEST_F(Devices, TheStatusStringComesWholeOrNotAtAll) {
  HANDLE h = OpenDevice(u"\\\\.\\LPT1:");
  DWORD timeout = 100, returned = 0;
  char small[3], whole[64];
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_KVDEVICE_STATUS, &timeout, 4, small, sizeof(small), &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(returned, 6u);
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_KVDEVICE_STATUS, &timeout, 4, whole, sizeof(whole), &returned, nullptr));
  EXPECT_EQ(std::string(whole, returned), "SN:12;");
  CloseHandle(h);
}

// A slow printer keeps the caller for its response time, or for the caller's time-out
// when that is shorter; the platform's clock is virtual here, so nothing really waits.
TEST_F(Devices, ResponseTimesFollowThePlatformsClockAndASilentPrinterFailsAtOnce) {
  struct Case {
    uint32_t response;
    bool silent;
    DWORD timeout;
    bool answered;
    DWORD error;
    DWORD waited;
  };
  const Case cases[] = {
      {0, false, 1000, true, 0, 0},
      {800, false, 1000, true, 0, 800},
      {5000, false, 1000, false, ERROR_SEM_TIMEOUT, 1000},
      {0, true, 1000, false, ERROR_NOT_READY, 0},
  };
  kv::host::ScopedManualClock clock;
  for (const Case& c : cases) {
    printer_.response_ms = c.response;
    printer_.silent = c.silent;
    ASSERT_TRUE(kv::host::BindSimulatedPrinter(u"LPT1:", printer_));
    HANDLE h = OpenDevice(u"\\\\.\\LPT1:");
    const DWORD start = GetTickCount();
    bool answered = false;
    DWORD error = 0;
    std::thread caller([&] {
      KVDEVICE_REQUEST r;
      answered = Get(h, {"/Printer/PenStatus"}, r, c.timeout);
      error = answered ? 0 : GetLastError();
    });
    if (c.waited) {
      ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, std::chrono::seconds(10)));
      kv::host::AdvanceClock(c.waited);
    }
    caller.join();
    EXPECT_EQ(answered, c.answered) << c.response;
    EXPECT_EQ(error, c.error) << c.response;
    EXPECT_EQ(GetTickCount() - start, c.waited) << c.response;
    CloseHandle(h);
  }
}

TEST_F(Devices, AnInquiryGivesNoMoreThanTheAllocationLengthAndBufferHold) {
  printer_.inquiry.assign(40, 0);
  printer_.inquiry[36] = 192;
  printer_.inquiry[37] = 168;
  printer_.inquiry[38] = 1;
  printer_.inquiry[39] = 20;
  printer_.device_path = u"\\\\?\\SBP2#KVPRINTER&1394_2#1";
  ASSERT_TRUE(kv::host::BindSimulatedPrinter(u"1394_2", printer_));
  HANDLE h = OpenDevice(u"\\\\?\\sbp2#kvprinter&1394_2#1");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  for (UCHAR allocation : {32, 40}) {
    struct {
      SCSI_PASS_THROUGH_DIRECT sptd;
      ULONG filler;
      UCHAR sense[32];
    } block{};
    BYTE data[512] = {};
    block.sptd.Length = sizeof(block.sptd);
    block.sptd.TargetId = 1;
    block.sptd.CdbLength = 6;
    block.sptd.SenseInfoLength = 24;
    block.sptd.DataIn = SCSI_IOCTL_DATA_IN;
    block.sptd.DataTransferLength = sizeof(data);
    block.sptd.TimeOutValue = 2;
    block.sptd.DataBuffer = data;
    block.sptd.SenseInfoOffset = offsetof(decltype(block), sense);
    block.sptd.Cdb[0] = SCSIOP_INQUIRY;
    block.sptd.Cdb[4] = allocation;
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(h, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof(block), &block, sizeof(block),
                                &returned, nullptr));
    EXPECT_EQ(block.sptd.DataTransferLength, allocation);
    EXPECT_EQ(data[39], allocation > 39 ? 20 : 0) << int(allocation);
  }
  CloseHandle(h);
}

class Bidi : public Devices {
 protected:
  void SetUp() override {
    Devices::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_BidiSpl, nullptr, CLSCTX_INPROC_SERVER, IID_IBidiSpl,
                               reinterpret_cast<void**>(&spl_)),
              S_OK);
  }
  void TearDown() override {
    if (spl_) spl_->Release();
    CoUninitialize();
    Devices::TearDown();
  }
  IBidiRequest* Request(const char16_t* schema) {
    IBidiRequest* r = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_BidiRequest, nullptr, CLSCTX_INPROC_SERVER, IID_IBidiRequest,
                               reinterpret_cast<void**>(&r)),
              S_OK);
    if (r) r->SetSchema(schema);
    return r;
  }
  IBidiSpl* spl_ = nullptr;
};

TEST_F(Bidi, ABoundObjectAsksThePrinterOfThePrintersPort) {
  IBidiRequest* request = Request(u"/Printer/PenStatus");
  EXPECT_EQ(spl_->SendRecv(BIDI_ACTION_GET, request), E_HANDLE);  // not bound yet
  ASSERT_EQ(spl_->BindDevice(u"P1", BIDI_ACCESS_USER), S_OK);
  ASSERT_EQ(spl_->SendRecv(BIDI_ACTION_GET, request), S_OK);
  HRESULT hr = E_FAIL;
  DWORD count = 0, type = 0;
  ASSERT_EQ(request->GetResult(&hr), S_OK);
  EXPECT_EQ(hr, S_OK);
  ASSERT_EQ(request->GetEnumCount(&count), S_OK);
  ASSERT_EQ(count, 1u);
  LPWSTR schema = nullptr;
  BYTE* data = nullptr;
  ULONG size = 0;
  ASSERT_EQ(request->GetOutputData(0, &schema, &type, &data, &size), S_OK);
  EXPECT_EQ(std::u16string(schema), u"/Printer/PenStatus");
  EXPECT_EQ(type, static_cast<DWORD>(BIDI_INT));
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(data[0], 4);
  CoTaskMemFree(schema);
  CoTaskMemFree(data);
  request->Release();

  // A path the printer does not answer fails the request, not the call.
  request = Request(u"/Printer/InputBin");
  ASSERT_EQ(spl_->SendRecv(BIDI_ACTION_GET, request), S_OK);
  request->GetResult(&hr);
  EXPECT_EQ(hr, E_BIDI_NOT_FOUND);
  request->GetEnumCount(&count);
  EXPECT_EQ(count, 0u);
  request->Release();

  // A printer that answers nothing fails the call.
  printer_.silent = true;
  ASSERT_TRUE(kv::host::BindSimulatedPrinter(u"LPT1:", printer_));
  request = Request(u"/Printer/PenStatus");
  EXPECT_EQ(spl_->SendRecv(BIDI_ACTION_GET, request), HRESULT_FROM_WIN32(ERROR_NOT_READY));
  request->Release();
  EXPECT_EQ(spl_->BindDevice(u"No Such Printer", BIDI_ACCESS_USER) < 0, true);
}

}  // namespace
