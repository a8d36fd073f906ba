#include "codepage_tables.h"

#include <iconv.h>

#include <cerrno>

#include <map>
#include <memory>
#include <mutex>

#include "platform/codepage.h"
#include "process_facts.h"

namespace kv::base {
namespace {

struct CodePageName {
  UINT id;
  const char* iconv_name;
};

constexpr CodePageName kNames[] = {
    {437, "IBM437"},     {737, "CP737"},      {775, "CP775"},         {850, "IBM850"},       {852, "IBM852"},
    {855, "IBM855"},     {857, "IBM857"},     {860, "IBM860"},        {861, "IBM861"},       {862, "IBM862"},
    {863, "IBM863"},     {864, "IBM864"},     {865, "IBM865"},        {866, "IBM866"},       {869, "IBM869"},
    {874, "CP874"},      {932, "CP932"},      {936, "CP936"},         {949, "CP949"},        {950, "CP950"},
    {1250, "CP1250"},    {1251, "CP1251"},    {1252, "CP1252"},       {1253, "CP1253"},      {1254, "CP1254"},
    {1255, "CP1255"},    {1256, "CP1256"},    {1257, "CP1257"},       {1258, "CP1258"},      {10000, "MACINTOSH"},
    {20127, "ANSI_X3.4-1968"}, {20866, "KOI8-R"}, {21866, "KOI8-U"},  {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"}, {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"}, {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
};

const char* IconvName(UINT id) {
  for (const auto& n : kNames) {
    if (n.id == id) return n.iconv_name;
  }
  return nullptr;
}

// For a single byte, kIncomplete is how Build recognises a lead byte.
enum class Decoded { kChar, kIncomplete, kInvalid };

// Decodes one complete character of 1 or 2 bytes; anything that is not exactly one
// UTF-16 code unit counts as invalid (the tables hold single code units).
Decoded DecodeOne(iconv_t cd, const uint8_t* bytes, size_t len, char16_t* out) {
  // Returns the converter to its initial state, so that nothing left from the previous probe
  // affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in_buf[2] = {static_cast<char>(bytes[0]), len > 1 ? static_cast<char>(bytes[1]) : '\0'};
  char out_buf[16];
  char* in = in_buf;
  size_t in_left = len;
  char* out_ptr = out_buf;
  size_t out_left = sizeof(out_buf);
  size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
  if (rc == static_cast<size_t>(-1)) {
    // EINVAL from iconv means that the input ended inside a character; other errors mean that the
    // bytes stand for none.
    Decoded result = errno == EINVAL ? Decoded::kIncomplete : Decoded::kInvalid;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return result;
  }
  // Some converters hold a character back until they are flushed.
  iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  size_t produced = sizeof(out_buf) - out_left;
  // Two bytes are one UTF-16 code unit. Four would be a surrogate pair or two characters, which a
  // table entry cannot hold.
  if (produced != 2 || in_left != 0) return Decoded::kInvalid;
  *out = static_cast<char16_t>(static_cast<uint8_t>(out_buf[0]) | (static_cast<uint8_t>(out_buf[1]) << 8));
  return Decoded::kChar;
}

std::unique_ptr<CodePageTable> Build(UINT id) {
  const char* name = IconvName(id);
  if (!name) return nullptr;
  // Naming the byte order keeps iconv from writing a byte-order mark, which would spoil the length
  // check in DecodeOne.
  iconv_t cd = iconv_open("UTF-16LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto table = std::make_unique<CodePageTable>();
  table->id = id;
  for (int b = 0; b < 256; ++b) {
    uint8_t byte = static_cast<uint8_t>(b);
    char16_t c = 0;
    table->lead[b] = false;
    table->single[b] = CodePageTable::kUndefined;
    switch (DecodeOne(cd, &byte, 1, &c)) {
      case Decoded::kChar:
        table->single[b] = c;
        break;
      case Decoded::kIncomplete:
        table->lead[b] = true;
        table->dbcs = true;
        break;
      case Decoded::kInvalid:
        // The Windows tables of the 125x family give their unassigned C1 bytes the
        // control character of the same value.
        if (id >= 1250 && id <= 1258 && b >= 0x80 && b < 0xA0) table->single[b] = static_cast<char16_t>(b);
        break;
    }
  }
  if (table->dbcs) {
    // A flat array indexed by lead * 256 + trail: bytes 0x82 and 0xA0 use entry 33440, which is
    // 0x82A0. Entries of non-lead bytes stay undefined.
    table->pair.assign(65536, CodePageTable::kUndefined);
    for (int lead = 0; lead < 256; ++lead) {
      if (!table->lead[lead]) continue;
      for (int trail = 0x20; trail < 256; ++trail) {
        uint8_t bytes[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
        char16_t c = 0;
        if (DecodeOne(cd, bytes, 2, &c) == Decoded::kChar) table->pair[lead * 256 + trail] = c;
      }
    }
  }
  iconv_close(cd);
  table->encode.assign(65536, CodePageTable::kUnmappable);
  for (int b = 0; b < 256; ++b) {
    char16_t c = table->single[b];
    // If several codes decode to one character, the first one met is kept. Single bytes are
    // entered before pairs, and both in ascending order, so the lowest code wins.
    if (c != CodePageTable::kUndefined && table->encode[c] == CodePageTable::kUnmappable) {
      table->encode[c] = static_cast<uint16_t>(b);
    }
  }
  // For single-byte pages pair is empty and this loop does nothing.
  for (size_t code = 0; code < table->pair.size(); ++code) {
    char16_t c = table->pair[code];
    if (c != CodePageTable::kUndefined && table->encode[c] == CodePageTable::kUnmappable) {
      table->encode[c] = static_cast<uint16_t>(code);
    }
  }
  return table;
}

}  // namespace

UINT ResolveCodePage(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return AnsiCodePage();
    case CP_OEMCP:
      return OemCodePage();
    case CP_MACCP:
      // The number under which kNames lists MACINTOSH.
      return 10000;
    default:
      return code_page;
  }
}

const CodePageTable* FindCodePage(UINT code_page) {
  static std::mutex mutex;
  // Never destroyed: texts are converted while the process exits, too.
  static auto& tables = *new std::map<UINT, std::unique_ptr<CodePageTable>>;
  UINT id = ResolveCodePage(code_page);
  if (id == CP_UTF8) return nullptr;
  // Held during Build as well, so a table is built once even if threads ask for it together. A
  // finished table is not changed here again, and callers read it without the lock.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = tables.find(id);
  // A null result is stored too, so an unknown code page is not tried again.
  if (it == tables.end()) it = tables.emplace(id, Build(id)).first;
  return it->second.get();
}

}  // namespace kv::base
