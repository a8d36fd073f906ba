// The forms database: the built-in forms, in the order of the paper numbers, and the
// forms added since, kept in the registry.
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

// AllForms turns a row into a full Form: the name and size come from here, the flags become
// FORM_BUILTIN and the imageable area becomes the whole sheet. FindBuiltin looks at the names
// alone, to keep callers from shadowing, changing or deleting a built-in form.
struct BuiltinForm {
  const char16_t* name;
  LONG width;  // thousandths of a millimetre
  LONG length;
};

// Form n of the list is paper size n of the device mode.
constexpr BuiltinForm kBuiltinForms[] = {
    {u"Letter", 215900, 279400},
    {u"Letter Small", 215900, 279400},
    {u"Tabloid", 279400, 431800},
    {u"Ledger", 431800, 279400},
    {u"Legal", 215900, 355600},
    {u"Statement", 139700, 215900},
    {u"Executive", 184150, 266700},
    {u"A3", 297000, 420000},
    {u"A4", 210000, 297000},
    {u"A4 Small", 210000, 297000},
    {u"A5", 148000, 210000},
    {u"B4 (JIS)", 257000, 364000},
    {u"B5 (JIS)", 182000, 257000},
    {u"Folio", 215900, 330200},
    {u"Quarto", 215000, 275000},
    {u"10x14", 254000, 355600},
    {u"11x17", 279400, 431800},
    {u"Note", 215900, 279400},
    {u"Envelope #9", 98425, 225425},
    {u"Envelope #10", 104775, 241300},
    {u"Envelope #11", 114300, 263525},
    {u"Envelope #12", 120650, 279400},
    {u"Envelope #14", 127000, 292100},
    {u"C size sheet", 431800, 558800},
    {u"D size sheet", 558800, 863600},
    {u"E size sheet", 863600, 1117600},
    {u"Envelope DL", 110000, 220000},
    {u"Envelope C5", 162000, 229000},
    {u"Envelope C3", 324000, 458000},
    {u"Envelope C4", 229000, 324000},
    {u"Envelope C6", 114000, 162000},
    {u"Envelope C65", 114000, 229000},
    {u"Envelope B4", 250000, 353000},
    {u"Envelope B5", 176000, 250000},
    {u"Envelope B6", 176000, 125000},
    {u"Envelope", 110000, 230000},
    {u"Envelope Monarch", 98425, 190500},
    {u"6 3/4 Envelope", 92075, 165100},
    {u"US Std Fanfold", 377825, 279400},
    {u"German Std Fanfold", 215900, 304800},
    {u"German Legal Fanfold", 215900, 330200},
    {u"B4 (ISO)", 250000, 353000},
    {u"Japanese Postcard", 100000, 148000},
    {u"9x11", 228600, 279400},
    {u"10x11", 254000, 279400},
    {u"15x11", 381000, 279400},
    {u"Envelope Invite", 220000, 220000},
    {u"Reserved48", 1000, 1000},  // paper numbers 48 and 49 are reserved
    {u"Reserved49", 1000, 1000},
    {u"Letter Extra", 241300, 304800},
    {u"Legal Extra", 241300, 381000},
    {u"Tabloid Extra", 296926, 457200},
    {u"A4 Extra", 235458, 322326},
    {u"Letter Transverse", 215900, 279400},
    {u"A4 Transverse", 210000, 297000},
    {u"Letter Extra Transverse", 241300, 304800},
    {u"Super A", 227000, 356000},
    {u"Super B", 305000, 487000},
    {u"Letter Plus", 215900, 322326},
    {u"A4 Plus", 210000, 330000},
    {u"A5 Transverse", 148000, 210000},
    {u"B5 (JIS) Transverse", 182000, 257000},
    {u"A3 Extra", 322000, 445000},
    {u"A5 Extra", 174000, 235000},
    {u"B5 (ISO) Extra", 201000, 276000},
    {u"A2", 420000, 594000},
    {u"A3 Transverse", 297000, 420000},
    {u"A3 Extra Transverse", 322000, 445000},
    {u"Japanese Double Postcard", 200000, 148000},
    {u"A6", 105000, 148000},
    {u"Japanese Envelope Kaku #2", 240000, 332000},
    {u"Japanese Envelope Kaku #3", 216000, 277000},
    {u"Japanese Envelope Chou #3", 120000, 235000},
    {u"Japanese Envelope Chou #4", 90000, 205000},
    {u"Letter Rotated", 279400, 215900},
    {u"A3 Rotated", 420000, 297000},
    {u"A4 Rotated", 297000, 210000},
    {u"A5 Rotated", 210000, 148000},
    {u"B4 (JIS) Rotated", 364000, 257000},
    {u"B5 (JIS) Rotated", 257000, 182000},
    {u"Japanese Postcard Rotated", 148000, 100000},
    {u"Double Japan Postcard Rotated", 148000, 200000},
    {u"A6 Rotated", 148000, 105000},
    {u"Japan Envelope Kaku #2 Rotated", 332000, 240000},
    {u"Japan Envelope Kaku #3 Rotated", 277000, 216000},
    {u"Japan Envelope Chou #3 Rotated", 235000, 120000},
    {u"Japan Envelope Chou #4 Rotated", 205000, 90000},
    {u"B6 (JIS)", 128000, 182000},
    {u"B6 (JIS) Rotated", 182000, 128000},
    {u"12x11", 304800, 279400},
    {u"Japan Envelope You #4", 105000, 235000},
    {u"Japan Envelope You #4 Rotated", 235000, 105000},
    {u"PRC 16K", 146000, 215000},
    {u"PRC 32K", 97000, 151000},
    {u"PRC 32K(Big)", 97000, 151000},
    {u"PRC Envelope #1", 102000, 165000},
    {u"PRC Envelope #2", 102000, 176000},
    {u"PRC Envelope #3", 125000, 176000},
    {u"PRC Envelope #4", 110000, 208000},
    {u"PRC Envelope #5", 110000, 220000},
    {u"PRC Envelope #6", 120000, 230000},
    {u"PRC Envelope #7", 160000, 230000},
    {u"PRC Envelope #8", 120000, 309000},
    {u"PRC Envelope #9", 229000, 324000},
    {u"PRC Envelope #10", 324000, 458000},
    {u"PRC 16K Rotated", 215000, 146000},
    {u"PRC 32K Rotated", 151000, 97000},
    {u"PRC 32K(Big) Rotated", 151000, 97000},
    {u"PRC Envelope #1 Rotated", 165000, 102000},
    {u"PRC Envelope #2 Rotated", 176000, 102000},
    {u"PRC Envelope #3 Rotated", 176000, 125000},
    {u"PRC Envelope #4 Rotated", 208000, 110000},
    {u"PRC Envelope #5 Rotated", 220000, 110000},
    {u"PRC Envelope #6 Rotated", 230000, 120000},
    {u"PRC Envelope #7 Rotated", 230000, 160000},
    {u"PRC Envelope #8 Rotated", 309000, 120000},
    {u"PRC Envelope #9 Rotated", 324000, 229000},
    {u"PRC Envelope #10 Rotated", 458000, 324000},
};
// A row's position is its meaning, so a row dropped or slipped into the middle would shift the
// paper numbers after it. A4, for example, is the ninth row, at index 8, and so paper size 9. The
// count catches a lost or extra row but not two rows that changed places.
static_assert(sizeof(kBuiltinForms) / sizeof(kBuiltinForms[0]) == 118, "one form per paper number 1..118");

// The common shape of built-in and added forms. Size and area are both in thousandths of a
// millimetre, with the area measured from the sheet's left and top edges.
struct Form {
  std::u16string name;
  DWORD flags = FORM_USER;
  SIZEL size{};
  RECTL area{};
};

// The stored form of an added form: width, length, the imageable area's left, top,
// right and bottom, the flags and a reserved 0, as 32-bit little-endian numbers.
struct StoredForm {
  // Store fills these fields by position and StoredForms copies the raw bytes back, so reordering
  // them would change the meaning of forms already in the registry.
  LONG cx, cy, left, top, right, bottom;
  DWORD flags, reserved;
};
// Eight fields of 4 bytes make 32, which leaves no padding, so the struct can be written and read
// as one block. StoredForms also uses this size to tell a usable value from others.
static_assert(sizeof(StoredForm) == 32, "stored form layout");

// Compares without regard to case, so "a4" finds "A4". The result points into the constant table
// and needs no release; null means that the name is not a built-in one.
const BuiltinForm* FindBuiltin(std::u16string_view name) {
  for (const auto& f : kBuiltinForms)
    if (EqualNoCase(f.name, name)) return &f;
  return nullptr;
}

// Reads the added forms from the registry on each call, so nothing is cached. A key that cannot be
// opened, as before the first form is added, gives an empty list rather than an error.
std::vector<Form> StoredForms() {
  std::vector<Form> out;
  Key key;
  if (OpenKey(HKEY_LOCAL_MACHINE, kFormsKey, KEY_READ, key) != ERROR_SUCCESS) return out;
  for (const auto& v : ListValues(key.get())) {
    // Values of another type or length are passed over, and so is a value named like a built-in
    // form. The built-in form therefore wins, and AllForms does not list that name twice.
    if (v.type != REG_BINARY || v.data.size() != sizeof(StoredForm) || FindBuiltin(v.name)) continue;
    StoredForm s;
    // The bytes are copied because the value's buffer need not be aligned for a StoredForm.
    std::memcpy(&s, v.data.data(), sizeof(s));
    out.push_back({v.name, s.flags, {s.cx, s.cy}, {s.left, s.top, s.right, s.bottom}});
  }
  return out;
}

// The built-in forms come first and in table order, so form n stands at index n - 1 for 1 to 118.
// The first added form follows at index 118.
std::vector<Form> AllForms() {
  std::vector<Form> out;
  for (const auto& f : kBuiltinForms) out.push_back({f.name, FORM_BUILTIN, {f.width, f.length}, {0, 0, f.width, f.length}});
  for (auto& f : StoredForms()) out.push_back(std::move(f));
  return out;
}

// Builds the caller's record. The name goes through the Packer, which supplies the pointer stored
// in pName; the other fields are held in the record itself.
FORM_INFO_1W Fill(Packer& pk, const Form& f) {
  FORM_INFO_1W r{};
  r.Flags = f.flags;
  r.pName = pk.String(f.name);
  r.Size = f.size;
  r.ImageableArea = f.area;
  return r;
}

// The gate of the three calls that change forms; EnumFormsW and GetFormW check the handle alone. A
// bad handle is reported ahead of a missing right. The result is 0 on success, which lets callers
// write "if (DWORD e = ...)".
DWORD CheckWriter(HANDLE h) {
  if (!LookupPrinterHandle(h)) return ERROR_INVALID_HANDLE;
  if (UserRestricted()) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// Validates a caller's record; the flags must be FORM_USER or FORM_PRINTER.
DWORD CheckRecord(const FORM_INFO_1W& f) {
  // The comparison is for equality, not for single bits, so FORM_BUILTIN is refused and a caller
  // cannot add a form that claims to be built in.
  if (f.Flags != FORM_USER && f.Flags != FORM_PRINTER) return ERROR_INVALID_PARAMETER;
  const RECTL& a = f.ImageableArea;
  // The area must be non-empty and lie within the sheet, and it may touch the edges. On a sheet of
  // 100000 by 50000, the area 0, 0, 100000, 50000 passes, while a right edge of 100001 fails.
  if (f.Size.cx <= 0 || f.Size.cy <= 0 || a.left < 0 || a.top < 0 || a.left >= a.right || a.top >= a.bottom ||
      a.right > f.Size.cx || a.bottom > f.Size.cy)
    return ERROR_INVALID_FORM_SIZE;
  return ERROR_SUCCESS;
}

// Creates the forms key when it is missing and writes the form as one binary value under its name.
// It checks nothing itself: AddFormW and SetFormW run CheckRecord first.
DWORD Store(const std::u16string& name, const FORM_INFO_1W& f) {
  Key key;
  LONG rc = CreateKey(HKEY_LOCAL_MACHINE, kFormsKey, key);
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  const StoredForm s{f.Size.cx, f.Size.cy, f.ImageableArea.left, f.ImageableArea.top, f.ImageableArea.right,
                     f.ImageableArea.bottom, f.Flags, 0};
  return static_cast<DWORD>(WriteValue(key.get(), name, REG_BINARY, &s, sizeof(s)));
}

}  // namespace
}  // namespace kv::spool

using namespace kv::spool;

BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!LookupPrinterHandle(hPrinter)) return Finish(ERROR_INVALID_HANDLE);
  if (!pcbNeeded || !pcReturned) return Finish(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  const std::vector<Form> forms = AllForms();
  // The first argument is the room for the fixed records alone; the names are added by Fill
  // through the Packer while the records are laid out.
  DWORD rc = Pack(forms.size() * sizeof(FORM_INFO_1W), pForm, cbBuf, pcbNeeded, [&](Packer& pk) {
    for (size_t i = 0; i < forms.size(); ++i) pk.Record(i, Fill(pk, forms[i]));
  });
  // The count is set on success alone. A caller whose buffer was refused sees 0 forms here and
  // reads the size from pcbNeeded.
  if (rc == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(forms.size());
  return Finish(rc);
}

BOOL WINAPI GetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (!LookupPrinterHandle(hPrinter)) return Finish(ERROR_INVALID_HANDLE);
  if (!pcbNeeded) return Finish(ERROR_INVALID_PARAMETER);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  const std::u16string name = WStr(pFormName);
  // The loop keeps the temporary list alive, so f stays valid while the lambda packs it.
  for (const auto& f : AllForms()) {
    if (!EqualNoCase(f.name, name)) continue;
    return Finish(Pack(sizeof(FORM_INFO_1W), pForm, cbBuf, pcbNeeded, [&](Packer& pk) { pk.Record(0, Fill(pk, f)); }));
  }
  return Finish(ERROR_INVALID_FORM_NAME);
}

BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  if (DWORD e = CheckWriter(hPrinter)) return Finish(e);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  if (!pForm) return Finish(ERROR_INVALID_PARAMETER);
  FORM_INFO_1W f;
  // pForm is a plain byte pointer, so the record is copied out instead of being read in place.
  std::memcpy(&f, pForm, sizeof(f));
  const std::u16string name = WStr(f.pName);
  // An empty name would address the default value of the registry key.
  if (name.empty()) return Finish(ERROR_INVALID_FORM_NAME);
  if (DWORD e = CheckRecord(f)) return Finish(e);
  // The search covers built-in and stored forms, so "a4" is refused as well as a second form that
  // differs from an added one in case alone.
  for (const auto& existing : AllForms())
    if (EqualNoCase(existing.name, name)) return Finish(ERROR_FILE_EXISTS);
  return Finish(Store(name, f));
}

BOOL WINAPI SetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm) {
  if (DWORD e = CheckWriter(hPrinter)) return Finish(e);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  if (!pForm) return Finish(ERROR_INVALID_PARAMETER);
  const std::u16string name = WStr(pFormName);
  // Built-in forms live in the constant table and cannot be changed, so they are turned away
  // before the record is read.
  if (FindBuiltin(name)) return Finish(ERROR_INVALID_PARAMETER);
  FORM_INFO_1W f;
  std::memcpy(&f, pForm, sizeof(f));
  if (DWORD e = CheckRecord(f)) return Finish(e);
  // The form is found by pFormName, and the pName inside the record is not used, so this call
  // cannot rename a form.
  for (const auto& existing : StoredForms())
    if (EqualNoCase(existing.name, name)) return Finish(Store(existing.name, f));  // keeps its name
  return Finish(ERROR_INVALID_FORM_NAME);
}

BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPCWSTR pFormName) {
  if (DWORD e = CheckWriter(hPrinter)) return Finish(e);
  const std::u16string name = WStr(pFormName);
  if (FindBuiltin(name)) return Finish(ERROR_INVALID_PARAMETER);
  Key key;
  // The empty name is caught first, since deleting it would aim at the key's default value. A key
  // that cannot be opened is answered like an unknown form.
  if (name.empty() || OpenKey(HKEY_LOCAL_MACHINE, kFormsKey, KEY_SET_VALUE, key) != ERROR_SUCCESS)
    return Finish(ERROR_INVALID_FORM_NAME);
  // Registry value names ignore case, so the caller's spelling need not match the stored one.
  LONG rc = RegDeleteValueW(key.get(), name.c_str());
  return Finish(rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_FORM_NAME : static_cast<DWORD>(rc));
}
