/*
 * Turns stored printer data into bin ids and media names in slot arrays of the caller. Small
 * readers fetch the raw bytes and cut them into strings or records; the loading functions match
 * these with each other and write no further than cSlots. A record named by a single blank stands
 * for a user-defined medium, whose name is fetched through the plug-in's seams. Nothing is kept
 * between calls, so printer data that changes between a count and a fill can make the two differ.
 */
#include "core/tray_form_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/oem_ui_plugin.h"
#include "core/printer_tables.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

bool ReadData(HANDLE hPrinter, LPCWSTR pszName, std::vector<BYTE>* pData) {
  DWORD type = 0, cb = 0;
  DWORD rc = GetPrinterDataW(hPrinter, pszName, &type, nullptr, 0, &cb);
  // Without a buffer, a value that has bytes answers ERROR_MORE_DATA; success is accepted too. A
  // value of size zero then counts as read and leaves the vector empty, which the readers above
  // must allow for.
  if (rc != ERROR_MORE_DATA && rc != ERROR_SUCCESS) return false;
  pData->assign(cb, 0);
  if (cb == 0) return true;
  return GetPrinterDataW(hPrinter, pszName, &type, pData->data(), cb, &cb) == ERROR_SUCCESS;
}

// The value must be exactly four bytes long; a shorter one would fill only part of the DWORD. The
// caller's variable changes only on success.
bool ReadDword(HANDLE hPrinter, LPCWSTR pszName, DWORD* pValue) {
  DWORD type = 0, cb = 0, value = 0;
  if (GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) !=
          ERROR_SUCCESS ||
      cb != sizeof(value))
    return false;
  *pValue = value;
  return true;
}

// The zero-terminated UTF-16 strings of a byte block, from a byte offset, up to an
// empty one or the end.
std::vector<std::u16string> MultiString(const std::vector<BYTE>& data) {
  std::vector<std::u16string> out;
  std::u16string current;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    // The low byte comes first: 41 00 is U+0041. An odd last byte is never read.
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c) {
      current.push_back(c);
      continue;
    }
    if (current.empty()) break;
    // Only a string that met its zero unit gets here; a tail without one is left out.
    out.push_back(current);
    current.clear();
  }
  return out;
}

// Reads one zero-terminated UTF-16 string at *pPos; false when none ends inside the data.
bool TakeString(const std::vector<BYTE>& data, size_t* pPos, std::u16string* pOut) {
  // On false the position keeps its old value, while the output may already hold part of a string.
  pOut->clear();
  for (size_t i = *pPos; i + 1 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) {
      *pPos = i + 2;
      return true;
    }
    pOut->push_back(c);
  }
  return false;
}

std::vector<std::u16string> UserDefinedMedia(COemUIPlugin* pPlugin, HANDLE hPrinter) {
  LPWSTR multi = nullptr;
  DWORD count = 0;
  std::vector<std::u16string> names;
  const ModuleSeams& seams = pPlugin ? pPlugin->Seams() : kStandInSeams;
  if (!seams.ReadUserDefinedMedia(hPrinter, &multi, &count) || !multi) return names;
  // The names follow one another, each with its zero, and an empty one closes the list. The walk
  // stops there or at the count, whichever comes first; the step of length + 1 passes the
  // terminator. The names are copied, so the list can be freed afterwards.
  for (LPCWSTR p = multi; *p && names.size() < count; p += kv_wcslen(p) + 1) names.emplace_back(p);
  LocalFree(multi);
  return names;
}

bool IsPlaceholder(const MediaRecord& r) { return r.szName[0] == u' ' && r.szName[1] == 0; }

// Up to `count` records {name in the stream format; 32-bit id} of a table, as far as its
// data reaches. The position is only ever moved inside the data: an empty value has no
// bytes to point into, whatever its count says.
template <typename Record>
void ReadRecords(CDriverUtility* pUtility, std::vector<BYTE>& data, DWORD count, std::vector<Record>* pRecords) {
  if (data.empty()) return;
  LPBYTE pos = data.data();
  const BYTE* end = data.data() + data.size();
  // The smallest record is an empty name, three padding bytes and a four-byte id. The name "A"
  // with id 5 is 41 00, 00 00 00, 05 00 00 00: nine bytes, with the id at offset 5.
  for (DWORD i = 0; i < count && static_cast<size_t>(end - pos) >= kStreamStringPad + 4; ++i) {
    Record r{};
    pUtility->ReadStreamString(&pos, end, r.szName, static_cast<DWORD>(std::size(r.szName)), nullptr);
    // A long or damaged name can use up the bytes meant for the id; such a record is dropped and
    // the reading ends.
    if (end - pos < 4) break;
    // The id can start at an odd offset, so it is put together byte by byte, low byte first. The
    // top byte is widened to DWORD before the shift to keep it out of an int's sign bit.
    r.dwId = pos[0] | (pos[1] << 8) | (pos[2] << 16) | (static_cast<DWORD>(pos[3]) << 24);
    pos += 4;
    pRecords->push_back(r);
  }
}

// The slot must have room for at least one character, since cchSlot - 1 would wrap around at zero.
// A 30-character name in a 24-character slot keeps its first 23.
void CopyCut(LPWSTR pSlot, DWORD cchSlot, const std::u16string& text) {
  size_t cch = text.size() < cchSlot - 1 ? text.size() : cchSlot - 1;
  std::memcpy(pSlot, text.data(), cch * sizeof(WCHAR));
  pSlot[cch] = 0;
}

}  // namespace

BOOL IsInstallationComplete(HANDLE hPrinter) {
  DWORD value = 1;
  // A value that cannot be read answers FALSE, as a nonzero one does.
  return hPrinter && ReadDword(hPrinter, u"InstallationComplete", &value) && value == 0;
}

BOOL ReadTrayFormNames(COemUIPlugin* pPlugin, HANDLE hPrinter, std::vector<std::u16string>* pNames) {
  pNames->clear();
  if (!pPlugin || !hPrinter) return FALSE;
  return ReadTrayFormEntries(hPrinter, pPlugin->Utility()->IsPostScriptDriver(hPrinter), pNames);
}

BOOL ReadTrayFormEntries(HANDLE hPrinter, BOOL bPostScript, std::vector<std::u16string>* pNames) {
  pNames->clear();
  std::vector<BYTE> data;
  if (!hPrinter || !ReadData(hPrinter, u"TrayFormTable", &data)) return FALSE;
  size_t pos = bPostScript ? 2 : 0;
  std::u16string tray, form;
  // The form name is read only to get past it. With "A" and "B" stored from offset 0, the names
  // take bytes 0 to 3 and 4 to 7, and skipping four more puts the next entry at 12. An entry whose
  // form name is cut off is not listed.
  while (pos + 1 < data.size() && TakeString(data, &pos, &tray) && TakeString(data, &pos, &form)) {
    pNames->push_back(tray);
    pos += 4;
  }
  return TRUE;
}

BOOL ReadTrayRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<TrayRecord>* pRecords) {
  pRecords->clear();
  DWORD count = 0;
  std::vector<BYTE> data;
  if (!hPrinter || !ReadDword(hPrinter, u"KVTrayCount", &count) || !ReadData(hPrinter, u"KVTRAYINFOREGDATA", &data))
    return FALSE;
  ReadRecords(pUtility, data, count, pRecords);
  return TRUE;
}

BOOL ReadMediaRecords(CDriverUtility* pUtility, HANDLE hPrinter, std::vector<MediaRecord>* pRecords) {
  pRecords->clear();
  DWORD combined = 0, count = 0;
  std::vector<BYTE> data;
  if (!hPrinter || !ReadDword(hPrinter, u"CombinedMediaStatus", &combined) || combined == 0 ||
      !ReadDword(hPrinter, u"KVMediaCount", &count) || !ReadData(hPrinter, u"KVMEDIAINFOREGDATA", &data))
    return FALSE;
  ReadRecords(pUtility, data, count, pRecords);
  return TRUE;
}

BOOL CountTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPDWORD pcCount) {
  if (!pcCount) return FALSE;
  *pcCount = 0;
  std::vector<std::u16string> entries;
  if (!ReadTrayFormNames(pPlugin, hPrinter, &entries)) return FALSE;
  *pcCount = static_cast<DWORD>(entries.size());
  return TRUE;
}

BOOL LoadMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, DWORD iFirst, DWORD cSlots,
                   LPDWORD pcAdded) {
  if (pcAdded) *pcAdded = 0;
  if (!pPlugin || !pBins) return FALSE;
  std::vector<MediaRecord> records;
  if (!ReadMediaRecords(pPlugin->Utility(), hPrinter, &records)) return FALSE;
  // Only the number of names matters for bins: each placeholder uses up one, and placeholders
  // beyond that number get no bin.
  size_t names = UserDefinedMedia(pPlugin, hPrinter).size();
  DWORD added = 0;
  for (const MediaRecord& r : records) {
    if (IsPlaceholder(r)) {
      if (names == 0) continue;
      --names;
    }
    // The limit is compared with the position in the whole array, not with the number added here.
    if (iFirst + added >= cSlots) break;
    // Record id 5 becomes bin 1005, which sets the media bins apart from the tray ids stored as
    // they are.
    pBins[iFirst + added++] = static_cast<WORD>(r.dwId + kMediaBinIdBase);
  }
  if (pcAdded) *pcAdded = added;
  return TRUE;
}

BOOL CountMediaBins(COemUIPlugin* pPlugin, HANDLE hPrinter, LPDWORD pcCount) {
  if (pcCount) *pcCount = 0;
  if (!pPlugin || !pcCount) return FALSE;
  std::vector<MediaRecord> records;
  if (!ReadMediaRecords(pPlugin->Utility(), hPrinter, &records)) return FALSE;
  DWORD count = 0;
  // Placeholders are left out here and replaced in the sum by the user-defined names: five records
  // with two placeholders and one name give 3 + 1 = 4.
  for (const MediaRecord& r : records)
    if (!IsPlaceholder(r)) ++count;
  *pcCount = count + static_cast<DWORD>(UserDefinedMedia(pPlugin, hPrinter).size());
  return TRUE;
}

BOOL LoadMediaTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR pNames, DWORD iFirst, DWORD cSlots,
                    LPDWORD pcAdded) {
  if (pcAdded) *pcAdded = 0;
  if (!pPlugin || !pNames) return FALSE;
  std::vector<MediaRecord> records;
  if (!ReadMediaRecords(pPlugin->Utility(), hPrinter, &records)) return FALSE;
  std::vector<std::u16string> names = UserDefinedMedia(pPlugin, hPrinter);
  size_t next = 0;
  DWORD added = 0;
  for (const MediaRecord& r : records) {
    if (iFirst + added >= cSlots) break;
    std::u16string name = r.szName;
    if (IsPlaceholder(r)) {
      // Placeholders take the user-defined names in order; one that finds none left takes no slot.
      if (next >= names.size()) continue;
      name = names[next++];
      if (name.empty()) continue;
    }
    // Slots lie end to end, so slot n begins n * kCchBinName characters into the array.
    CopyCut(pNames + static_cast<size_t>(iFirst + added) * kCchBinName, kCchBinName, name);
    ++added;
  }
  if (pcAdded) *pcAdded = added;
  return TRUE;
}

BOOL LoadTrayFormTable(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWORD pBins, DWORD cSlots, LPDWORD pcCount) {
  if (pcCount) *pcCount = 0;
  if (!pPlugin || !pPlugin->DevModeHelper() || !pBins || !pcCount || !hPrinter) return FALSE;
  std::vector<std::u16string> entries;
  std::vector<TrayRecord> records;
  DWORD trays = 0;
  // An empty record list is refused because records[0] is read below without another test.
  if (!ReadTrayFormNames(pPlugin, hPrinter, &entries) || !ReadTrayRecords(pPlugin->Utility(), hPrinter, &records) ||
      records.empty() || !ReadDword(hPrinter, u"KVTrayCount", &trays))
    return FALSE;
  std::vector<BYTE> mapData, shownData;
  std::vector<std::u16string> map, shown;
  // The two lists belong together; if either value is missing, both stay empty and entries are
  // matched by their own names.
  if (ReadData(hPrinter, u"KVMInputSlotHCIMap", &mapData) && ReadData(hPrinter, u"InputSlotDisplayNames", &shownData)) {
    map = MultiString(mapData);
    shown = MultiString(shownData);
  }
  // The entries' slots: the first holds the first record's id, the others the ids of
  // the records that the entries name, for as many slots as there are entries.
  const DWORD slots = std::min(static_cast<DWORD>(entries.size()), cSlots);
  DWORD written = 0;
  if (slots > 0) pBins[written++] = static_cast<WORD>(records[0].dwId);
  // The search starts at the first entry again and ends when the slots are full. An entry that
  // names no record writes nothing, so later ids move up.
  for (const std::u16string& entry : entries) {
    if (written >= slots) break;
    std::u16string name = entry;
    // Position k in one list belongs to position k in the other; a surplus in the longer list is
    // ignored.
    for (size_t k = 0; k < map.size() && k < shown.size(); ++k)
      if (map[k] == entry) {
        name = shown[k];
        break;
      }
    if (name.empty()) continue;
    for (const TrayRecord& r : records)
      if (name == r.szName) {
        pBins[written++] = static_cast<WORD>(r.dwId);
        break;
      }
  }
  DWORD added = 0;
  // Media bins start right after the entries' slots, at index `slots` and not at `written`.
  if (!LoadMediaBins(pPlugin, hPrinter, pBins, slots, cSlots, &added)) {
    // No media bins: what the core driver left in the slots up to the tray count is
    // not a bin of these trays.
    const DWORD last = std::min(std::max(slots, trays), cSlots);
    // With three entries, all written, a tray count of 5 and room for 10, slots 3 and 4 are
    // zeroed.
    for (DWORD i = written; i < last; ++i) pBins[i] = 0;
  }
  *pcCount = slots + added;
  return TRUE;
}

void FillUserDefinedMediaNames(COemUIPlugin* pPlugin, HANDLE hPrinter, DWORD cSlots, LPWSTR pNames) {
  if (!pNames) return;
  std::vector<std::u16string> names = UserDefinedMedia(pPlugin, hPrinter);
  size_t next = 0;
  for (DWORD i = 0; i < cSlots; ++i) {
    LPWSTR slot = pNames + static_cast<size_t>(i) * kCchMediaTypeName;
    // Only a slot holding exactly one blank is replaced; other names stay as the caller stored
    // them.
    if (!(slot[0] == u' ' && slot[1] == 0)) continue;
    while (next < names.size() && names[next].empty()) ++next;
    // No names are left, so the remaining placeholders keep their blank.
    if (next >= names.size()) return;
    CopyCut(slot, kCchMediaTypeName, names[next++]);
  }
}
