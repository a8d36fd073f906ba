// Debugger output. No debugger is attached: the text is kept for the host to read
// (kv::host::TakeDebugOutput).
#pragma once
#include "platform/base.h"

KV_EXTERN_C KV_API void OutputDebugStringA(LPCSTR lpOutputString);
KV_EXTERN_C KV_API void OutputDebugStringW(LPCWSTR lpOutputString);
