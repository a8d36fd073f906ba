// Bidirectional printer communication: the spooler's bidi object (IBidiSpl), bound to one
// printer, and the requests it sends (IBidiRequest), each for one schema path of the
// bidi schema, answered by the printer at the end of the printer's port.
#pragma once
#include "platform/com.h"

KV_DEFINE_GUID(CLSID_BidiSpl, 0x2A614240, 0xA4C5, 0x4C33, 0xBD, 0x87, 0x1B, 0xC7, 0x09, 0x33, 0x16, 0x39);
KV_DEFINE_GUID(CLSID_BidiRequest, 0xB9162A23, 0x45F9, 0x47CC, 0x80, 0xF5, 0xFE, 0x0F, 0xE9, 0xB9, 0xE1, 0xA2);
KV_DEFINE_GUID(IID_IBidiSpl, 0xD580DC0E, 0xDE39, 0x4649, 0xBA, 0xA8, 0xBF, 0x0B, 0x85, 0xA0, 0x3A, 0x97);
KV_DEFINE_GUID(IID_IBidiRequest, 0x8F348BD7, 0x4B47, 0x4755, 0x8A, 0x9D, 0x0F, 0x42, 0x2D, 0xF3, 0xDC, 0x89);
KV_DEFINE_GUID(IID_IBidiRequestContainer, 0xD752F6C0, 0x94A8, 0x4275, 0xA7, 0x7D, 0x8F, 0x1D, 0x1A, 0x11, 0x21, 0xAE);

// Access of BindDevice.
#define BIDI_ACCESS_ADMINISTRATOR 0x1u
#define BIDI_ACCESS_USER 0x2u

// Types of a request's input and of a result's data.
typedef enum {
  BIDI_NULL = 0,
  BIDI_INT = 1,
  BIDI_FLOAT = 2,
  BIDI_BOOL = 3,
  BIDI_STRING = 4,
  BIDI_TEXT = 5,
  BIDI_ENUM = 6,
  BIDI_BLOB = 7
} BIDI_TYPE;

// Actions of SendRecv.
#define BIDI_ACTION_ENUM_SCHEMA u"EnumSchema"
#define BIDI_ACTION_GET u"Get"
#define BIDI_ACTION_SET u"Set"
#define BIDI_ACTION_GET_ALL u"GetAll"

// A failed schema query: the printer does not answer that path.
#define E_BIDI_NOT_FOUND KV_HR(0x80070490)

// One request: a schema path (and input data), then its result and output data. Strings
// and data handed out come from the COM task allocator; the caller frees them.
struct IBidiRequest : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetSchema(LPCWSTR pszSchema) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetInputData(DWORD dwType, const BYTE* pData, UINT uSize) = 0;
  // The request's own result: S_OK when the printer answered it.
  virtual HRESULT STDMETHODCALLTYPE GetResult(HRESULT* phr) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOutputData(DWORD dwIndex, LPWSTR* ppszSchema, DWORD* pdwType, BYTE** ppData,
                                                  ULONG* uSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnumCount(DWORD* pdwTotal) = 0;
};

struct IBidiRequestContainer : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AddRequest(IBidiRequest* pRequest) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnumObject(IUnknown** ppenum) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRequestCount(ULONG* puCount) = 0;
};

// The bidi object. BindDevice takes a printer's name; SendRecv fails with
// HRESULT_FROM_WIN32 of the reason when the printer cannot be reached at all, and
// otherwise succeeds with the printer's answer in the request.
struct IBidiSpl : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE BindDevice(LPCWSTR pszDeviceName, DWORD dwAccess) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnbindDevice() = 0;
  virtual HRESULT STDMETHODCALLTYPE SendRecv(LPCWSTR pszAction, IBidiRequest* pRequest) = 0;
  virtual HRESULT STDMETHODCALLTYPE MultiSendRecv(LPCWSTR pszAction, IBidiRequestContainer* pRequestContainer) = 0;
};
