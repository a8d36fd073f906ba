// CoInitialize, CoInitializeEx and CoUninitialize: one apartment per thread, counted.
#include "apartment.h"

#include "platform/com.h"

namespace {

enum class Model { None, SingleThreaded, MultiThreaded };

struct ThreadApartment {
  Model model = Model::None;
  unsigned long count = 0;
};

thread_local ThreadApartment t_apartment;

constexpr DWORD kKnownFlags =
    COINIT_APARTMENTTHREADED | COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

namespace kv::com {
bool ThreadInitialized() { return t_apartment.count != 0; }
}  // namespace kv::com

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved != nullptr || (dwCoInit & ~kKnownFlags) != 0) return E_INVALIDARG;
  const Model wanted = (dwCoInit & COINIT_APARTMENTTHREADED) ? Model::SingleThreaded : Model::MultiThreaded;
  ThreadApartment& a = t_apartment;
  if (a.count == 0) {
    a.model = wanted;
    a.count = 1;
    return S_OK;
  }
  // A thread keeps the model it chose first; asking for the other one is not counted,
  // so the caller must not balance it with CoUninitialize.
  if (a.model != wanted) return RPC_E_CHANGED_MODE;
  ++a.count;
  return S_FALSE;
}

void CoUninitialize(void) {
  ThreadApartment& a = t_apartment;
  if (a.count == 0) return;
  if (--a.count == 0) a.model = Model::None;
}
