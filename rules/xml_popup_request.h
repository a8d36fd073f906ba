// The request document of a rule pop-up shown as a message box through the printer's
// asynchronous notification channel, and the values the pop-up descriptions use.
#pragma once
#include <cstddef>

#include "platform/base.h"

// Values of the pop-up tokens (the message-box button and icon flags).
inline constexpr DWORD kPopupButtonsOk = 0;        // MB_OK
inline constexpr DWORD kPopupButtonsOkCancel = 1;  // MB_OKCANCEL
inline constexpr DWORD kPopupButtonsYesNo = 4;     // MB_YESNO
inline constexpr DWORD kPopupIconWarning = 48;     // MB_ICONWARNING
inline constexpr DWORD kPopupIconInformation = 64; // MB_ICONINFORMATION

// The answers a request gives.
inline constexpr DWORD kPopupAnswerOk = 1;      // IDOK
inline constexpr DWORD kPopupAnswerCancel = 2;  // IDCANCEL

// The document's size, in characters without the terminating zero.
inline constexpr size_t kPopupRequestChars = 4096;

// Builds the message-box request into pszDocument (kPopupRequestChars + 1 characters):
// the title and the message as element texts, the OK button and, unless the button flags
// are kPopupButtonsOk, the Cancel button. Markup characters of the texts are written as
// character references, so the texts cannot change the document's structure; a message
// too long for the document is cut before the character that does not fit. Answers the
// document's length in characters.
size_t BuildPopupRequestDocument(LPCWSTR pszTitle, LPCWSTR pszMessage, DWORD dwButtonFlags, LPWSTR pszDocument);
