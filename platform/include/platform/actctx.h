// Activation contexts: made from an assembly manifest (a module's RT_MANIFEST resource
// or a manifest file), activated per thread in a stack, reference-counted.
//
// The context records the assemblies the manifest depends on; the user-interface part
// of the platform asks the thread's active context whether the version 6 common
// controls are selected.
#pragma once
#include "platform/base.h"

#define ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID 0x00000001
#define ACTCTX_FLAG_LANGID_VALID 0x00000002
#define ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID 0x00000004
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x00000008
#define ACTCTX_FLAG_SET_PROCESS_DEFAULT 0x00000010
#define ACTCTX_FLAG_APPLICATION_NAME_VALID 0x00000020
#define ACTCTX_FLAG_SOURCE_IS_ASSEMBLYREF 0x00000040
#define ACTCTX_FLAG_HMODULE_VALID 0x00000080

#define DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION 0x00000001

// Manifest resource ids: the process's own, and the one of a module that makes its own
// context for its windows.
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1
#define ISOLATIONAWARE_MANIFEST_RESOURCE_ID 2
#define ISOLATIONAWARE_NOSTATICIMPORT_MANIFEST_RESOURCE_ID 3

#define ERROR_SXS_CANT_GEN_ACTCTX 14001L
#define ERROR_SXS_MANIFEST_FORMAT_ERROR 14004L
#define ERROR_SXS_MANIFEST_PARSE_ERROR 14005L
#define ERROR_SXS_PROCESS_DEFAULT_ALREADY_SET 14011L
#define ERROR_SXS_EARLY_DEACTIVATION 14084L
#define ERROR_SXS_INVALID_DEACTIVATION 14085L

typedef struct tagACTCTXW {
  ULONG cbSize;
  DWORD dwFlags;
  LPCWSTR lpSource;
  USHORT wProcessorArchitecture;
  LANGID wLangId;
  LPCWSTR lpAssemblyDirectory;
  LPCWSTR lpResourceName;
  LPCWSTR lpApplicationName;
  HMODULE hModule;
} ACTCTXW, *PACTCTXW;
typedef const ACTCTXW* PCACTCTXW;
static_assert(sizeof(ACTCTXW) == 56, "ACTCTXW layout");
static_assert(offsetof(ACTCTXW, lpSource) == 8 && offsetof(ACTCTXW, wLangId) == 18 &&
                  offsetof(ACTCTXW, lpAssemblyDirectory) == 24 && offsetof(ACTCTXW, lpResourceName) == 32 &&
                  offsetof(ACTCTXW, hModule) == 48,
              "ACTCTXW offsets");

// The manifest comes from resource lpResourceName (type RT_MANIFEST) of hModule
// (ACTCTX_FLAG_HMODULE_VALID) or of the module file lpSource; without a resource name a
// module's resource 1 is taken, and a source that is no module is read as a manifest
// file. cbSize may be that of an older, shorter record; a flag naming a field beyond
// cbSize fails with ERROR_INVALID_PARAMETER. Failure answers INVALID_HANDLE_VALUE.
KV_EXTERN_C KV_API HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx);
// NULL and INVALID_HANDLE_VALUE are ignored.
KV_EXTERN_C KV_API void WINAPI AddRefActCtx(HANDLE hActCtx);
KV_EXTERN_C KV_API void WINAPI ReleaseActCtx(HANDLE hActCtx);
// Pushes the context on the calling thread's stack (NULL stands for the process's
// default context) and hands out the cookie that deactivates it. An unknown handle or
// INVALID_HANDLE_VALUE fails with ERROR_INVALID_PARAMETER.
KV_EXTERN_C KV_API BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie);
// Pops the activation of the cookie. A cookie below the top fails with
// ERROR_SXS_EARLY_DEACTIVATION unless forced (then every activation above it is popped
// too); a cookie not on this thread's stack fails with ERROR_SXS_INVALID_DEACTIVATION.
KV_EXTERN_C KV_API BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie);
// The thread's active context with a new reference, or NULL when none is active.
KV_EXTERN_C KV_API BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx);
