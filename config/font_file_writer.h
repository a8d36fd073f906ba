// Writing the printer's font file when the font installer is confirmed: the fonts kept
// from the old file and the fonts added from their metric files, each with its metrics.
#pragma once
#include "config/font_installer.h"
#include "platform/prntfont.h"

// The four bytes this program signs the fonts it installs with.
inline constexpr DWORD kFontInstallerSignature = KV_FOURCC('K', 'V', 'F', 'I');

// Writes the font file from the dialog's rows: the installed fonts still in the right list
// are kept, the fonts to be added are added, every other row is dropped. TRUE on success
// and when nothing changed; FALSE (after the message) when the file cannot be written.
BOOL InstallFonts(FontInstallerContext* pContext);

// A new file name below the driver directory's "unifont" folder, recorded as the
// printer's "ExternalFontFile"; FALSE when the driver's directory cannot be found, the
// folder cannot be made or the value cannot be written.
BOOL CreateUffFileName(FontInstallerContext* pContext);
// Replaces the file by one with room for dwCount fonts; the offset where font data begins,
// 0 on failure.
DWORD CreateEmptyUffFile(FontInstallerContext* pContext, DWORD dwCount);
// Replaces the file by one holding the old fonts whose names are shown as installed (each
// of those rows leaves the list) and room for dwAdded more; the offset behind the last kept
// font, 0 when the old file cannot be read or a kept font's data does not lie within it.
// *pdwKept receives the number of fonts kept.
DWORD RewriteUffFile(FontInstallerContext* pContext, DWORD dwAdded, LPDWORD pdwKept);
