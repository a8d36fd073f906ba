// The bodies that the plug-in object's methods hand their work to and that live in
// parts of the module still to be written (the device answers, the print-time prompts).
// Callers reach them through the plug-in object (COemUIPlugin::Seams()), whose table a
// test may replace with its own to watch the calls.
//
// Each entry is one declaration: the body's type, its name and its stand-in
//   void (*CopyConfigurationFile)(...) = StandIn<"CopyConfigurationFile", Nothing>;
// which answers what the calling method expects while the body is missing and reports
// itself once to the debugger output (see core/stand_in.h). When the body is written,
// its entry is deleted and the callers call the body directly.
#pragma once
#include "core/stand_in.h"
#include "platform/base.h"
#include "platform/printoem.h"

class COemUIPlugin;
class CDriverUtility;

// The answers of the stand-ins that are more than nothing.
// Without the prompt the document goes on.
LONG NoJobStoragePrompt(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn);
BOOL NoUserDefinedMedia(HANDLE hPrinter, LPWSTR* ppNames, LPDWORD pcNames);

struct PluginSeams {
  // Applies the device's stored answers to the installable features, when marked new.
  void (*RunAutoConfiguration)(COemUIPlugin* pPlugin, HANDLE hPrinter) = StandIn<"RunAutoConfiguration", Nothing>;
  // The print-time job-storage prompt right after a document started: 1 success, 0
  // failure (the input is the job id).
  LONG (*JobStorageAtPrint)(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn) =
      StandIn<"JobStorageAtPrint", NoJobStoragePrompt>;
  // The names of the user-defined media among the stored device answers: a new
  // local-heap multi-string and the number of its strings; FALSE when there is none.
  BOOL (*ReadUserDefinedMedia)(HANDLE hPrinter, LPWSTR* ppNames, LPDWORD pcNames) =
      StandIn<"ReadUserDefinedMedia", NoUserDefinedMedia>;
};
