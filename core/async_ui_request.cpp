#include "core/async_ui_request.h"

#include <new>

#include "core/async_ui_callback.h"
#include "core/async_ui_data_object.h"
#include "platform/debugapi.h"
#include "platform/modules.h"
#include "platform/prnasnot.h"
#include "platform/systime.h"
#include "platform/threads.h"

namespace {

// Sends the request and waits for the answer; the channel is released afterwards.
void Converse(IPrintAsyncNotifyChannel* pChannel, CAsyncUICallback* pCallback, LPCVOID pRequest, DWORD cbRequest) {
  HRESULT hr = E_OUTOFMEMORY;
  CAsyncUIDataObject* pData = new (std::nothrow) CAsyncUIDataObject(pRequest, cbRequest, NOTIFICATION_ASYNC_UI_REQUEST);
  if (pData) {
    hr = pChannel->SendNotification(pData);
    pData->Release();
  }
  if (FAILED(hr)) {
    // No answer will come for a request that was not sent.
    OutputDebugStringA("SendAsyncUIRequest: SendNotification failed\n");
  } else if (WaitForSingleObject(pCallback->AnswerEvent(), kAsyncUIAnswerWaitMs) == WAIT_OBJECT_0) {
    Sleep(kAsyncUIAfterAnswerMs);
  } else {
    // Withdraw the request the print system never answered.
    pChannel->CloseChannel(nullptr);
  }
  pChannel->Release();
}

}  // namespace

BOOL SendAsyncUIRequest(LPCWSTR pszPrinterName, LPCWSTR /*pszChannelStyle*/, LPCVOID pRequest, DWORD cbRequest) {
  CAsyncUICallback* pCallback = new (std::nothrow) CAsyncUICallback();
  if (!pCallback) return FALSE;
  // The event exists before the channel opens: an answer may come at once.
  if (!pCallback->CreateAnswerEvent()) {
    pCallback->Release();
    return FALSE;
  }

  HMODULE hSpooler = LoadLibraryW(u"winspool.drv");
  auto pfnCreateChannel = hSpooler ? reinterpret_cast<PFN_CreatePrintAsyncNotifyChannel>(
                                         GetProcAddress(hSpooler, "CreatePrintAsyncNotifyChannel"))
                                   : nullptr;
  if (!pfnCreateChannel) {
    if (hSpooler) FreeLibrary(hSpooler);
    pCallback->Release();
    return FALSE;
  }

  PrintAsyncNotificationType type = NOTIFICATION_ASYNC_UI_REQUEST;
  IPrintAsyncNotifyChannel* pChannel = nullptr;
  HRESULT hr = pfnCreateChannel(pszPrinterName, &type, kPerUser, kBiDirectional, pCallback, &pChannel);
  if (SUCCEEDED(hr) && pChannel) Converse(pChannel, pCallback, pRequest, cbRequest);

  FreeLibrary(hSpooler);
  const BOOL bAccepted = pCallback->Answer() == ASYNCUI_ANSWER_CONFIRMED;
  pCallback->Release();
  return bAccepted;
}
