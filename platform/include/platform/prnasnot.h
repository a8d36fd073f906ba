// The spooler's asynchronous notifications: channels on which a client and the print
// system exchange notification data objects, typed by a GUID.
//
// The spooler's client module "winspool.drv" exports CreatePrintAsyncNotifyChannel
// from Windows Vista on only, so a caller that also runs on earlier systems looks it up
// at run time (LoadLibraryW and GetProcAddress); it is not declared as a function here.
#pragma once
#include "platform/base.h"
#include "platform/com.h"

typedef GUID PrintAsyncNotificationType;

typedef enum {
  kPerUser = 0,
  kAllUsers = 1,
} PrintAsyncNotifyUserFilter;

typedef enum {
  kBiDirectional = 0,
  kUniDirectional = 1,
} PrintAsyncNotifyConversationStyle;

// {77CF513E-5D49-4789-9F30-D0822B335C0D}
KV_DEFINE_GUID(IID_IPrintAsyncNotifyDataObject, 0x77CF513E, 0x5D49, 0x4789, 0x9F, 0x30, 0xD0, 0x82, 0x2B, 0x33,
               0x5C, 0x0D);
// {4A5031B1-1F3F-4DB0-A462-4530ED8B0451}
KV_DEFINE_GUID(IID_IPrintAsyncNotifyChannel, 0x4A5031B1, 0x1F3F, 0x4DB0, 0xA4, 0x62, 0x45, 0x30, 0xED, 0x8B, 0x04,
               0x51);
// {7DEF34C1-9D92-4C99-B3B3-DB94A9D4191B}
KV_DEFINE_GUID(IID_IPrintAsyncNotifyCallback, 0x7DEF34C1, 0x9D92, 0x4C99, 0xB3, 0xB3, 0xDB, 0x94, 0xA9, 0xD4, 0x19,
               0x1B);

// The notification type of asynchronous user-interface requests: documents that ask
// the print system to show a message box or a custom dialog on the user's desktop and
// send the user's answer back on the same channel.
// {F6853F92-EB31-4E23-B6E7-FD69056153F0}
KV_DEFINE_GUID(NOTIFICATION_ASYNC_UI_REQUEST, 0xF6853F92, 0xEB31, 0x4E23, 0xB6, 0xE7, 0xFD, 0x69, 0x05, 0x61, 0x53,
               0xF0);

// Notification data: the sender keeps the bytes; AcquireData lends them (and the type)
// until the matching ReleaseData.
struct IPrintAsyncNotifyDataObject : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppNotificationData, ULONG* pSize,
                                                PrintAsyncNotificationType** ppSchema) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseData() = 0;
};

struct IPrintAsyncNotifyChannel : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SendNotification(IPrintAsyncNotifyDataObject* pData) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloseChannel(IPrintAsyncNotifyDataObject* pData) = 0;
};

// What the other party sends comes in on a thread of the notification system.
struct IPrintAsyncNotifyCallback : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel* pChannel,
                                                  IPrintAsyncNotifyDataObject* pData) = 0;
  virtual HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                                  IPrintAsyncNotifyDataObject* pData) = 0;
};

// Opens a channel for a printer (or the server) named pszName. A two-way channel needs
// a callback; the channel holds a reference on it until the channel is closed or
// released for the last time.
typedef HRESULT(WINAPI* PFN_CreatePrintAsyncNotifyChannel)(PCWSTR pszName,
                                                           PrintAsyncNotificationType* pNotificationType,
                                                           PrintAsyncNotifyUserFilter eUserFilter,
                                                           PrintAsyncNotifyConversationStyle eConversationStyle,
                                                           IPrintAsyncNotifyCallback* pCallback,
                                                           IPrintAsyncNotifyChannel** ppIAsynchNotification);
