// Asynchronous user-interface requests: a request document sent on the spooler's
// notification channel for the printer, shown by the print system on the user's
// desktop, and the user's answer read back.
#pragma once
#include "platform/base.h"

// How long the request waits for the user's answer before it gives up (answering 0
// and closing the channel): the print system may never answer, and the sheet's thread
// is blocked meanwhile.
inline constexpr DWORD kAsyncUIAnswerWaitMs = 10u * 60u * 1000u;
// How long the request still blocks its caller after the answer came.
inline constexpr DWORD kAsyncUIAfterAnswerMs = 5000;

// Sends the request (cbRequest bytes, e.g. a UTF-16 document with its terminating zero)
// on a two-way channel for the current user and waits for the answer. Answers TRUE when
// the user accepted. Without the channel function (systems before Windows Vista), or
// when no channel opens or the request cannot be sent, answers FALSE at once. The
// channel style text is not used: the channel is always two-way.
BOOL SendAsyncUIRequest(LPCWSTR pszPrinterName, LPCWSTR pszChannelStyle, LPCVOID pRequest, DWORD cbRequest);
