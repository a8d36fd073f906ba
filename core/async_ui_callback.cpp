/*
 * Turns the print system's reply into an answer for a waiting thread. CreateAnswerEvent has to
 * succeed before the object is handed out; OnEventNotify and ChannelClosed then both lead to
 * ReadAnswer, which stores the answer and sets the event. The object is reference counted, starts
 * with its creator's reference and closes the event when the last one goes.
 */
#include "core/async_ui_callback.h"

#include <string>
#include <string_view>

#include "platform/debugapi.h"
#include "platform/heap.h"
#include "platform/threads.h"

namespace {

// The answer a reply text gives: a custom dialog's reply is an acceptance when "OK"
// follows its marker, a message box's when button 1 (IDOK) was pressed.
DWORD AnswerFromReply(std::u16string_view text) {
  // Looks for the accepting text only behind the marker. A missing marker gives 0, so the next
  // test runs; a marker without the accepting text gives ASYNCUI_ANSWER_OTHER, which is not 0 and
  // ends the search.
  auto confirmedAfter = [&text](std::u16string_view marker, std::u16string_view accept) -> DWORD {
    size_t at = text.find(marker);
    if (at == std::u16string_view::npos) return ASYNCUI_ANSWER_NONE;
    return text.find(accept, at + marker.size()) != std::u16string_view::npos ? ASYNCUI_ANSWER_CONFIRMED
                                                                              : ASYNCUI_ANSWER_OTHER;
  };
  if (DWORD answer = confirmedAfter(u"CustomUI", u"OK")) return answer;
  if (DWORD answer = confirmedAfter(u"CustomData", u"OK")) return answer;
  if (DWORD answer = confirmedAfter(u"messageBoxUI", u"<buttonID>1</buttonID>")) return answer;
  return ASYNCUI_ANSWER_OTHER;
}

}  // namespace

CAsyncUICallback::~CAsyncUICallback() {
  if (m_hEvent) CloseHandle(m_hEvent);
}

BOOL CAsyncUICallback::CreateAnswerEvent() {
  // A repeated call keeps the event, so a handle already obtained from AnswerEvent stays valid.
  if (!m_hEvent) m_hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return m_hEvent != nullptr;
}

DWORD CAsyncUICallback::Answer() const {
  return static_cast<DWORD>(__atomic_load_n(&m_dwAnswer, __ATOMIC_SEQ_CST));
}

HRESULT STDMETHODCALLTYPE CAsyncUICallback::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintAsyncNotifyCallback)) {
    *ppv = static_cast<IPrintAsyncNotifyCallback*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CAsyncUICallback::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE CAsyncUICallback::Release() {
  // The count is held in a local because the member is gone after the delete.
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

HRESULT STDMETHODCALLTYPE CAsyncUICallback::OnEventNotify(IPrintAsyncNotifyChannel* /*pChannel*/,
                                                          IPrintAsyncNotifyDataObject* pData) {
  if (!pData) return E_FAIL;
  return ReadAnswer(pData);
}

HRESULT STDMETHODCALLTYPE CAsyncUICallback::ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                                          IPrintAsyncNotifyDataObject* pData) {
  if (!pChannel) return E_FAIL;
  // A close without data brings no reply: answer and event stay as they are.
  if (!pData) return S_OK;
  return ReadAnswer(pData);
}

HRESULT CAsyncUICallback::ReadAnswer(IPrintAsyncNotifyDataObject* pData) {
  BYTE* pReply = nullptr;
  ULONG cbReply = 0;
  PrintAsyncNotificationType* pType = nullptr;
  HRESULT hr = pData->AcquireData(&pReply, &cbReply, &pType);
  // Nothing was acquired, so nothing is released and the event is not set.
  if (FAILED(hr)) return hr;

  // The reply is UTF-16 text; only its own bytes are read, up to a terminating zero.
  const size_t cch = cbReply / sizeof(WCHAR);
  if (pReply && cch) {
    // The reply is lent only until ReleaseData and need not end in a zero, so it is copied into a
    // string that supplies one. An odd last byte is dropped: 7 bytes give 3 characters.
    std::u16string text(cch, u'\0');
    CopyMemory(text.data(), pReply, cch * sizeof(WCHAR));
    text.resize(std::u16string_view(text.c_str()).size());
    // Stored before SetEvent, so the thread that wakes reads this answer. An empty text leaves the
    // previous one.
    if (!text.empty()) __atomic_store_n(&m_dwAnswer, static_cast<LONG>(AnswerFromReply(text)), __ATOMIC_SEQ_CST);
  }
  pData->ReleaseData();

  if (!SetEvent(m_hEvent)) OutputDebugStringA("OnEventNotify: SetEvent failed !!!\n");
  return S_OK;
}
