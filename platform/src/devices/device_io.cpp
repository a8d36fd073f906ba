// Device handles of the simulated printers and DeviceIoControl: the management channel
// and the SCSI pass-through, each request answered from the printer bound to the port
// after the printer's response time.
#include <algorithm>
#include <cstring>

#include "devices/device_open.h"
#include "devices_internal.h"
#include "platform/kvdevice.h"
#include "platform/lasterror.h"
#include "platform/systime.h"
#include "platform/threads.h"
#include "threads/kobject.h"

namespace kv::devices {
namespace {

class DeviceObject final : public host::KernelObject {
 public:
  explicit DeviceObject(std::u16string port) : KernelObject(host::KernelObjectType::kFile), port_(std::move(port)) {}
  const std::u16string& port() const { return port_; }

 private:
  std::u16string port_;
};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Waits as the printer takes to answer; false, with the error set, when it does not
// answer within the time-out.
bool Answer(const host::SimulatedPrinter& printer, DWORD timeout) {
  if (printer.silent) {
    SetLastError(ERROR_NOT_READY);
    return false;
  }
  if (printer.response_ms > timeout) {
    Sleep(timeout);
    SetLastError(ERROR_SEM_TIMEOUT);
    return false;
  }
  if (printer.response_ms) Sleep(printer.response_ms);
  return true;
}

std::string ObjectId(const KVDEVICE_OBJECT& o) {
  return std::string(o.szObjectId, strnlen(o.szObjectId, KVDEVICE_OBJECT_ID_CHARS));
}

BOOL Transact(const std::u16string& port, DWORD code, LPVOID in, DWORD cbIn, LPVOID out, DWORD cbOut,
              LPDWORD returned) {
  auto printer = host::SimulatedPrinterOf(port);
  if (!printer) return Fail(ERROR_DEVICE_NOT_CONNECTED);
  switch (code) {
    case IOCTL_KVDEVICE_IDENTIFY:
    case IOCTL_KVDEVICE_STATUS: {
      if (!in || cbIn < sizeof(DWORD)) return Fail(ERROR_INVALID_PARAMETER);
      DWORD timeout = 0;
      std::memcpy(&timeout, in, sizeof(timeout));
      if (!Answer(*printer, timeout)) return FALSE;
      if (code == IOCTL_KVDEVICE_IDENTIFY) return TRUE;
      if (printer->status.size() > cbOut || (!out && !printer->status.empty())) {
        if (returned) *returned = static_cast<DWORD>(printer->status.size());
        return Fail(ERROR_INSUFFICIENT_BUFFER);
      }
      if (!printer->status.empty()) std::memcpy(out, printer->status.data(), printer->status.size());
      if (returned) *returned = static_cast<DWORD>(printer->status.size());
      return TRUE;
    }
    case IOCTL_KVDEVICE_GET:
    case IOCTL_KVDEVICE_SET: {
      if (!in || cbIn < sizeof(KVDEVICE_REQUEST) || !out || cbOut < sizeof(KVDEVICE_REQUEST))
        return Fail(ERROR_INVALID_PARAMETER);
      KVDEVICE_REQUEST request;
      std::memcpy(&request, in, sizeof(request));
      if (request.cObjects > KVDEVICE_MAX_OBJECTS) return Fail(ERROR_INVALID_PARAMETER);
      if (!Answer(*printer, request.dwTimeout)) return FALSE;
      for (DWORD i = 0; i < request.cObjects; ++i) {
        KVDEVICE_OBJECT& o = request.aObjects[i];
        const std::string id = ObjectId(o);
        auto found = printer->objects.find(id);
        if (found == printer->objects.end()) {
          o.dwStatus = KVDEVICE_NO_SUCH_OBJECT;
          continue;
        }
        if (code == IOCTL_KVDEVICE_GET) {
          o.dwStatus = KVDEVICE_ANSWERED;
          o.bType = found->second.type;
          o.cbData = static_cast<WORD>(std::min<size_t>(found->second.data.size(), KVDEVICE_DATA_BYTES));
          std::memset(o.abData, 0, sizeof(o.abData));
          std::memcpy(o.abData, found->second.data.data(), o.cbData);
        } else if (o.cbData > KVDEVICE_DATA_BYTES) {
          o.dwStatus = KVDEVICE_BAD_VALUE;
        } else {
          host::SimulatedObject value{o.bType, std::vector<uint8_t>(o.abData, o.abData + o.cbData)};
          o.dwStatus = StoreObject(port, id, value) ? KVDEVICE_ANSWERED : KVDEVICE_BAD_VALUE;
        }
      }
      std::memcpy(out, &request, sizeof(request));
      if (returned) *returned = sizeof(request);
      return TRUE;
    }
    case IOCTL_SCSI_PASS_THROUGH_DIRECT: {
      if (!in || cbIn < sizeof(SCSI_PASS_THROUGH_DIRECT)) return Fail(ERROR_INVALID_PARAMETER);
      auto* request = static_cast<SCSI_PASS_THROUGH_DIRECT*>(in);
      if (request->Length != sizeof(SCSI_PASS_THROUGH_DIRECT) || request->CdbLength < 6 || request->CdbLength > 16)
        return Fail(ERROR_INVALID_PARAMETER);
      if (!Answer(*printer, request->TimeOutValue * 1000)) return FALSE;
      // Only INQUIRY, and only from a printer that has an answer to it.
      if (request->Cdb[0] != SCSIOP_INQUIRY || request->DataIn != SCSI_IOCTL_DATA_IN || printer->inquiry.empty())
        return Fail(ERROR_IO_DEVICE);
      // As a SCSI target: no more than the allocation length, nor than the buffer holds.
      size_t n = std::min<size_t>({printer->inquiry.size(), request->DataTransferLength, request->Cdb[4]});
      if (n && !request->DataBuffer) return Fail(ERROR_INVALID_PARAMETER);
      if (n) std::memcpy(request->DataBuffer, printer->inquiry.data(), n);
      request->DataTransferLength = static_cast<ULONG>(n);
      request->ScsiStatus = 0;
      if (out && out != in && cbOut) std::memcpy(out, in, std::min(cbIn, cbOut));
      if (returned) *returned = std::min(cbIn, cbOut);
      return TRUE;
    }
    default:
      return Fail(ERROR_INVALID_FUNCTION);
  }
}

}  // namespace

HANDLE OpenDevice(LPCWSTR name) {
  if (!name) return INVALID_HANDLE_VALUE;
  auto port = FindPrinterPort(name);
  if (!port) return INVALID_HANDLE_VALUE;
  return host::InsertHandle(std::make_shared<DeviceObject>(*port));
}

}  // namespace kv::devices

BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                            LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                            LPOVERLAPPED lpOverlapped) {
  if (lpBytesReturned) *lpBytesReturned = 0;
  if (lpOverlapped) return kv::devices::Fail(ERROR_INVALID_PARAMETER);
  auto object = kv::host::LookupHandle(hDevice);
  if (!object) return kv::devices::Fail(ERROR_INVALID_HANDLE);
  auto device = std::dynamic_pointer_cast<kv::devices::DeviceObject>(object);
  if (!device) return kv::devices::Fail(ERROR_INVALID_FUNCTION);
  return kv::devices::Transact(device->port(), dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer,
                               nOutBufferSize, lpBytesReturned);
}
