// The callback that receives the user's answer to an asynchronous user-interface
// request, on a thread of the notification system.
#pragma once
#include "platform/prnasnot.h"

// What the user answered.
enum : DWORD {
  ASYNCUI_ANSWER_NONE = 0,
  ASYNCUI_ANSWER_CONFIRMED = 1,
  ASYNCUI_ANSWER_OTHER = 2,
};

class CAsyncUICallback final : public IPrintAsyncNotifyCallback {
 public:
  CAsyncUICallback() = default;

  // Creates the event that an answer signals (auto-reset, not signalled).
  BOOL CreateAnswerEvent();
  HANDLE AnswerEvent() const { return m_hEvent; }
  // Read after the event was signalled.
  DWORD Answer() const;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel* pChannel,
                                          IPrintAsyncNotifyDataObject* pData) override;
  HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                          IPrintAsyncNotifyDataObject* pData) override;

 private:
  // The event lives as long as the object, so that a late notification never signals
  // a closed handle.
  ~CAsyncUICallback();
  HRESULT ReadAnswer(IPrintAsyncNotifyDataObject* pData);

  LONG m_cRef = 1;
  LONG m_dwAnswer = ASYNCUI_ANSWER_NONE;
  HANDLE m_hEvent = nullptr;
};
