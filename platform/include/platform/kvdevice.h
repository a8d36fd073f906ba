// The management channel of the printers at the end of the machine's ports: the stand-in
// for the management protocols (SNMP, PML) that a printer maker's probe speaks over a
// port. A port that a simulated printer is bound to opens as a device with CreateFileW,
// by "\\.\" and the port's name or by "\\.\" and the printer's network address, for
// reading and writing as an existing file; DeviceIoControl then sends the printer one
// request.
//
// Every request carries its time-out in milliseconds. A printer that takes longer to
// answer keeps the call waiting for the time-out and fails it with ERROR_SEM_TIMEOUT; one
// that answers within it keeps the call waiting as long as it takes. A printer that
// answers nothing fails every request at once with ERROR_NOT_READY.
#pragma once
#include "platform/base.h"
#include "platform/devioctl.h"

// In: a DWORD time-out. Succeeds when the printer answers.
#define IOCTL_KVDEVICE_IDENTIFY 0x00182400u
// In and out: KVDEVICE_REQUEST. Fills in each object's status and, when answered, its
// value.
#define IOCTL_KVDEVICE_GET 0x00182404u
// In and out: KVDEVICE_REQUEST with the values to write. Fills in each object's status.
#define IOCTL_KVDEVICE_SET 0x00182408u
// In: a DWORD time-out. Out: the printer's status string (8-bit characters, no
// terminator); ERROR_INSUFFICIENT_BUFFER when it does not fit.
#define IOCTL_KVDEVICE_STATUS 0x0018240Cu

#define KVDEVICE_MAX_OBJECTS 20
#define KVDEVICE_OBJECT_ID_CHARS 96
#define KVDEVICE_DATA_BYTES 256

// Status of one object of a request.
#define KVDEVICE_ANSWERED 0u
#define KVDEVICE_NO_SUCH_OBJECT 1u
#define KVDEVICE_BAD_VALUE 2u

// One object of a request: its identifier (a dotted object identifier or a bidi schema
// path, ASCII, zero-terminated) and its value, whose type byte means what the printer's
// maker defines; the channel only carries it.
typedef struct _KVDEVICE_OBJECT {
  CHAR szObjectId[KVDEVICE_OBJECT_ID_CHARS];
  DWORD dwStatus;
  BYTE bType;
  BYTE bReserved;
  WORD cbData;
  BYTE abData[KVDEVICE_DATA_BYTES];
} KVDEVICE_OBJECT, *PKVDEVICE_OBJECT;
static_assert(sizeof(KVDEVICE_OBJECT) == 360 && offsetof(KVDEVICE_OBJECT, dwStatus) == 96 &&
                  offsetof(KVDEVICE_OBJECT, cbData) == 102 && offsetof(KVDEVICE_OBJECT, abData) == 104,
              "KVDEVICE_OBJECT layout");

typedef struct _KVDEVICE_REQUEST {
  DWORD dwTimeout;
  DWORD cObjects;  // at most KVDEVICE_MAX_OBJECTS
  KVDEVICE_OBJECT aObjects[KVDEVICE_MAX_OBJECTS];
} KVDEVICE_REQUEST, *PKVDEVICE_REQUEST;
static_assert(sizeof(KVDEVICE_REQUEST) == 8 + 20 * 360, "KVDEVICE_REQUEST layout");
