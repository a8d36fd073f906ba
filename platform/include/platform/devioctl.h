// Device input and output control: DeviceIoControl on a device handle that CreateFileW
// opened by its device name ("\\.\NAME" or a device interface's symbolic link), and the
// SCSI pass-through request.
#pragma once
#include "platform/base.h"
#include "platform/fileapi.h"

// Synchronous only: an OVERLAPPED record is refused with ERROR_INVALID_PARAMETER. A
// handle that is no device's fails with ERROR_INVALID_FUNCTION, a code the device does
// not know with ERROR_INVALID_FUNCTION too.
KV_EXTERN_C KV_API BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                                               DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                                               LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped);

#define IOCTL_SCSI_PASS_THROUGH_DIRECT 0x0004D014u

#define SCSI_IOCTL_DATA_OUT 0
#define SCSI_IOCTL_DATA_IN 1
#define SCSI_IOCTL_DATA_UNSPECIFIED 2

#define SCSIOP_INQUIRY 0x12

// The request of IOCTL_SCSI_PASS_THROUGH_DIRECT: the command block, and the caller's data
// buffer that the transfer reads into or writes from. Sense data goes to the request's own
// buffer at SenseInfoOffset.
typedef struct _SCSI_PASS_THROUGH_DIRECT {
  USHORT Length;
  UCHAR ScsiStatus;
  UCHAR PathId;
  UCHAR TargetId;
  UCHAR Lun;
  UCHAR CdbLength;
  UCHAR SenseInfoLength;
  UCHAR DataIn;
  ULONG DataTransferLength;
  ULONG TimeOutValue;  // seconds
  PVOID DataBuffer;
  ULONG SenseInfoOffset;
  UCHAR Cdb[16];
} SCSI_PASS_THROUGH_DIRECT, *PSCSI_PASS_THROUGH_DIRECT;
static_assert(sizeof(SCSI_PASS_THROUGH_DIRECT) == 56 && offsetof(SCSI_PASS_THROUGH_DIRECT, DataTransferLength) == 12 &&
                  offsetof(SCSI_PASS_THROUGH_DIRECT, DataBuffer) == 24 &&
                  offsetof(SCSI_PASS_THROUGH_DIRECT, SenseInfoOffset) == 32 &&
                  offsetof(SCSI_PASS_THROUGH_DIRECT, Cdb) == 36,
              "SCSI_PASS_THROUGH_DIRECT layout");
