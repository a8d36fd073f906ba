// Per-thread last error, as GetLastError/SetLastError.
#pragma once
#include "platform/base.h"

KV_EXTERN_C KV_API DWORD GetLastError(void);
KV_EXTERN_C KV_API void SetLastError(DWORD error);
