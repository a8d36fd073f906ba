// OLE automation: BSTR and VARIANT.
#pragma once
#include "platform/base.h"
#include "platform/com.h"

// A BSTR points at the first character; a 32-bit byte length precedes it and a
// terminating zero follows the characters.
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* LPOLESTR;
typedef BSTR* LPBSTR;

typedef SHORT VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

typedef unsigned short VARTYPE;
enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

struct IDispatch;
typedef double DATE;

// The 64-bit VARIANT: 8 bytes of header and a 16-byte union, 24 bytes in all.
typedef struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    void* byref;
    struct {
      void* pvRecord;
      void* pRecInfo;
    } brecord;
  };
} VARIANT, VARIANTARG, *LPVARIANT;
static_assert(sizeof(VARIANT) == 24, "VARIANT is 24 bytes on 64-bit");

#define V_VT(v) ((v)->vt)
#define V_BSTR(v) ((v)->bstrVal)
#define V_I4(v) ((v)->lVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_I2(v) ((v)->iVal)
#define V_UI4(v) ((v)->ulVal)
#define V_R8(v) ((v)->dblVal)

// VariantChangeType flags. Conversions are locale-independent: "." is the decimal
// separator and booleans as text are "True" and "False".
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

KV_EXTERN_C KV_API BSTR SysAllocString(const OLECHAR* psz);
KV_EXTERN_C KV_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
KV_EXTERN_C KV_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
KV_EXTERN_C KV_API INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
KV_EXTERN_C KV_API INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
KV_EXTERN_C KV_API void SysFreeString(BSTR bstrString);
KV_EXTERN_C KV_API UINT SysStringLen(BSTR pbstr);
KV_EXTERN_C KV_API UINT SysStringByteLen(BSTR bstr);

KV_EXTERN_C KV_API void VariantInit(VARIANTARG* pvarg);
KV_EXTERN_C KV_API HRESULT VariantClear(VARIANTARG* pvarg);
KV_EXTERN_C KV_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts between VT_EMPTY, VT_NULL (to itself and VT_EMPTY only), VT_BOOL, VT_BSTR, the
// integer types (VT_I1 to VT_UI8, VT_INT, VT_UINT), VT_R4, VT_R8, VT_UNKNOWN and VT_DISPATCH
// (between the two only). Other types answer DISP_E_BADVARTYPE.
KV_EXTERN_C KV_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                             VARTYPE vt);

// IDispatch: declared for the interfaces that derive from it; late binding is not offered
// (Invoke and friends answer E_NOTIMPL in the platform's objects).
struct ITypeInfo;
typedef LONG DISPID;
typedef struct tagDISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
} DISPPARAMS;
struct tagEXCEPINFO;
typedef struct tagEXCEPINFO EXCEPINFO;

struct IDispatch : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                  DISPID* rgDispId) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                           UINT* puArgErr) = 0;
};
