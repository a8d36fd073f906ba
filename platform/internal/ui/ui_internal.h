// Pieces shared by the window manager's own files (not for controls).
#pragma once
#ifndef KV_IMPORTS_UI
#error "internals of the platform module ui: for the modules that import it"
#endif

#include <memory>
#include <string>

#include "ui/dialog_template.h"
#include "ui/window_core.h"

namespace kv::ui {

// The desktop, the dialog class and the plain class; Lock() held, once.
void InstallBuiltInClassesLocked(Core& core);
// At the first use of the window manager: makes the system's modules that programs
// load by name (the HTML Help control) and runs the class installers.
void EnsureInstalled();
// The system's own modules (the HTML Help control); once.
void InstallSystemModules();

void ThreadEnded(DWORD thread_id);
std::unique_ptr<Window> RemoveWindowLocked(HWND hwnd);

// The procedure of windows whose class nobody registered: it keeps a check state,
// a font and answers BM_CLICK with BN_CLICKED, so that dialogs work before the
// controls do.
LRESULT CALLBACK PlainControlProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// A bitmap of a packed DIB as LoadImageW makes it (LR_CREATEDIBSECTION, LR_MONOCHROME,
// LR_LOADTRANSPARENT, LR_LOADMAP3DCOLORS); null with ERROR_INVALID_DATA for what is not
// one. size bounds what is read.
HBITMAP BitmapFromPackedDib(const uint8_t* data, size_t size, UINT flags);

// DefWindowProcW's drawing: the non-client area, the background with a brush (answers
// whether it was erased), and the colours and brush of WM_CTLCOLOR* for a context.
void PaintNonClient(HWND hwnd);
LRESULT EraseBackground(HWND hwnd, HDC dc, HBRUSH brush);
LRESULT DefaultControlColour(UINT msg, HDC dc);

// A record for an icon made by the program (CreateIconIndirect), whose pictures the
// icons keep.
HICON NewIconRecord();

// WM_PAINT to the window, counted while it is handled (a window inside its own paint
// gets no second one until this one ends).
void SendPaint(HWND hwnd);

// The paint log for platform/host/ui.h.
void LogInvalidate(HWND hwnd, const RECT& rect, bool erase);
void LogPaint(HWND hwnd, const RECT& rect);

// The nearest ancestor (or the window itself) that is a dialog; Lock() held.
Window* DialogOfLocked(HWND hwnd);

// Creates a dialog and its controls and sends WM_INITDIALOG; a modeless dialog whose
// template has WS_VISIBLE is shown.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param,
                              bool modal);

// The result answer of a dialog procedure for the message, as DefDlgProcW returns it.
bool IsDialogResultMessage(UINT msg);

}  // namespace kv::ui
