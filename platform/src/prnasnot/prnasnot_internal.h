// Inside the notification stand-in: the channel function that "winspool.drv" exports.
#pragma once
#include "platform/prnasnot.h"

namespace kv::prnasnot {

// CreatePrintAsyncNotifyChannel. Not an export of the platform library: callers reach
// it only through GetProcAddress on the spooler's module.
__attribute__((visibility("hidden"))) HRESULT WINAPI CreateChannel(
    PCWSTR pszName, PrintAsyncNotificationType* pNotificationType, PrintAsyncNotifyUserFilter eUserFilter,
    PrintAsyncNotifyConversationStyle eConversationStyle, IPrintAsyncNotifyCallback* pCallback,
    IPrintAsyncNotifyChannel** ppIAsynchNotification);

}  // namespace kv::prnasnot
