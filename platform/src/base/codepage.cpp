#include "platform/codepage.h"

#include <string>

#include "codepage_tables.h"
#include "platform/lasterror.h"
#include "process_facts.h"

namespace {

using kv::base::CodePageTable;

constexpr char16_t kReplacement = 0xFFFD;

// Output that counts everything and writes what fits; a size query has no buffer.
template <typename T>
class Output {
 public:
  // A null buffer forces capacity 0, so nothing is written through it whatever capacity was
  // passed.
  Output(T* buffer, int capacity) : buffer_(buffer), capacity_(buffer ? static_cast<size_t>(capacity) : 0) {}
  void Put(T c) {
    if (count_ < capacity_) buffer_[count_] = c;
    ++count_;
  }
  // Units that belong together (a surrogate pair, a lead and trail byte) are written
  // whole or not at all.
  void Put2(T a, T b) {
    if (count_ + 2 <= capacity_) {
      buffer_[count_] = a;
      buffer_[count_ + 1] = b;
    } else {
      // Closes the buffer at this point, so that no later single unit lands behind the gap. With
      // capacity 3 and count 2, a pair does not fit: capacity becomes 2, count becomes 4.
      capacity_ = count_ < capacity_ ? count_ : capacity_;
    }
    count_ += 2;
  }
  size_t count() const { return count_; }

 private:
  T* buffer_;
  size_t capacity_;
  size_t count_ = 0;
};

// UTF-8 to UTF-16. An invalid sequence is replaced by one U+FFFD for each maximal
// ill-formed part. Returns false at the first invalid sequence when strict.
bool DecodeUtf8(const uint8_t* s, size_t n, bool strict, Output<char16_t>& out) {
  size_t i = 0;
  while (i < n) {
    uint8_t b = s[i];
    if (b < 0x80) {
      out.Put(b);
      ++i;
      continue;
    }
    size_t need = 0;
    uint32_t cp = 0;
    // Bounds for the first continuation byte only; later ones use 0x80 to 0xBF. The narrowed cases
    // shut out overlong forms (E0 80 80 would be a long way to write 0) and values above 0x10FFFF
    // (F4 90 would start 0x110000).
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      // Reached by bytes that cannot start a sequence: stray continuation bytes, 0xC0, 0xC1 and
      // 0xF5 upwards.
      if (strict) return false;
      out.Put(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    bool ok = true;
    for (; j <= need; ++j) {
      if (i + j >= n) {
        ok = false;
        break;
      }
      uint8_t t = s[i + j];
      uint8_t min = j == 1 ? lo : 0x80;
      uint8_t max = j == 1 ? hi : 0xBF;
      if (t < min || t > max) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (t & 0x3F);
    }
    if (!ok) {
      if (strict) return false;
      out.Put(kReplacement);
      // Skips the lead byte and the continuation bytes accepted so far, but not the byte that
      // failed. In E2 82 41 the loop stops with j = 2, so 41 is read next as the letter A.
      i += j;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.Put2(static_cast<char16_t>(0xD800 + (cp >> 10)), static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.Put(static_cast<char16_t>(cp));
    }
    i += need + 1;
  }
  return true;
}

// Decodes by table lookup: a lead byte is looked up together with its trail byte, any other byte
// on its own. Undefined input becomes a question mark, or ends the conversion with false when
// strict.
bool DecodeTable(const CodePageTable& t, const uint8_t* s, size_t n, bool strict, Output<char16_t>& out) {
  for (size_t i = 0; i < n;) {
    uint8_t b = s[i];
    if (t.lead[b]) {
      if (i + 1 < n) {
        char16_t c = t.Pair(b, s[i + 1]);
        if (c != CodePageTable::kUndefined) {
          out.Put(c);
          i += 2;
          continue;
        }
      }
      // Both a lead byte at the end of the input and a pair without a character arrive here.
      if (strict) return false;
      out.Put(u'?');
      // A trail byte that is plain ASCII is read again as a character of its own.
      i += (i + 1 < n && s[i + 1] >= 0x80) ? 2 : 1;
      continue;
    }
    char16_t c = t.single[b];
    if (c == CodePageTable::kUndefined) {
      if (strict) return false;
      c = u'?';
    }
    out.Put(c);
    ++i;
  }
  return true;
}

bool EncodeUtf8(const char16_t* s, size_t n, bool strict, Output<char>& out) {
  auto put = [&out](uint32_t cp) {
    if (cp < 0x80) {
      out.Put(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.Put(static_cast<char>(0xC0 | (cp >> 6)));
      out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.Put(static_cast<char>(0xE0 | (cp >> 12)));
      out.Put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.Put(static_cast<char>(0xF0 | (cp >> 18)));
      out.Put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.Put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  };
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins the pair by taking ten bits from each half: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600.
      put(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form; unless strict, U+FFFD takes its place.
      if (strict) return false;
      put(kReplacement);
    } else {
      put(c);
    }
  }
  return true;
}

void EncodeTable(const CodePageTable& t, const char16_t* s, size_t n, const char* default_char, BOOL* used_default,
                 Output<char>& out) {
  uint8_t def[2] = {'?', 0};
  size_t def_len = 1;
  if (default_char) {
    def[0] = static_cast<uint8_t>(default_char[0]);
    // The second byte of the caller's default character counts only if the first is a lead byte of
    // this code page. Otherwise the default is one byte long.
    if (t.dbcs && t.lead[def[0]] && default_char[1]) {
      def[1] = static_cast<uint8_t>(default_char[1]);
      def_len = 2;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    uint16_t code = CodePageTable::kUnmappable;
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
    if (pair) {
      // Stepping over the low half here makes the whole pair yield one default character, not two.
      ++i;  // no table code page holds characters beyond the BMP
    } else {
      code = t.encode[c];
    }
    if (code == CodePageTable::kUnmappable) {
      if (used_default) *used_default = TRUE;
      if (def_len == 2) {
        out.Put2(static_cast<char>(def[0]), static_cast<char>(def[1]));
      } else {
        out.Put(static_cast<char>(def[0]));
      }
    } else if (code > 0xFF) {
      // A double-byte code holds the lead byte in its high half: 0x82A0 is written as 0x82, 0xA0.
      out.Put2(static_cast<char>(code >> 8), static_cast<char>(code & 0xFF));
    } else {
      out.Put(static_cast<char>(code));
    }
  }
}

// Records the error and returns 0, which is the failure value of both conversions and reads as
// FALSE in GetCPInfo.
int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH src, int cb_src, LPWSTR dst, int cch_dst) {
  // Source and destination may not start at the same address, because writing would overwrite
  // input that has not been read yet.
  if (!src || cb_src == 0 || cb_src < -1 || cch_dst < 0 || (cch_dst > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  UINT cp = kv::base::ResolveCodePage(code_page);
  const CodePageTable* table = nullptr;
  if (cp == CP_UTF8) {
    if (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  } else {
    table = kv::base::FindCodePage(cp);
    if (!table) return Fail(ERROR_INVALID_PARAMETER);
    DWORD known = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    if ((flags & ~known) || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE))) return Fail(ERROR_INVALID_FLAGS);
  }
  // With -1 the terminator belongs to the input, so it is converted and included in the returned
  // count.
  size_t n = cb_src == -1 ? std::char_traits<char>::length(src) + 1 : static_cast<size_t>(cb_src);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(src);
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  Output<char16_t> out(dst, cch_dst);
  bool ok = table ? DecodeTable(*table, bytes, n, strict, out) : DecodeUtf8(bytes, n, strict, out);
  if (!ok) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (out.count() > 0x7FFFFFFF) return Fail(ERROR_INVALID_PARAMETER);
  // Checked after the conversion, so the part that fits is already in the buffer when this fails.
  // With cch_dst 0 the call is a size query and the check is skipped.
  if (cch_dst > 0 && out.count() > static_cast<size_t>(cch_dst)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(out.count());
}

int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH src, int cch_src, LPSTR dst, int cb_dst,
                               LPCCH default_char, LPBOOL used_default) {
  if (!src || cch_src == 0 || cch_src < -1 || cb_dst < 0 || (cb_dst > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  UINT cp = kv::base::ResolveCodePage(code_page);
  const CodePageTable* table = nullptr;
  if (cp == CP_UTF8) {
    // For UTF-8, passing either default-character argument is an error, even if no character would
    // need replacing.
    if (default_char || used_default) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
  } else {
    table = kv::base::FindCodePage(cp);
    if (!table) return Fail(ERROR_INVALID_PARAMETER);
    DWORD known = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;
    if (flags & ~known) return Fail(ERROR_INVALID_FLAGS);
  }
  size_t n = cch_src == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(cch_src);
  // Cleared only once the arguments have passed; EncodeTable does nothing but set it to TRUE.
  if (used_default) *used_default = FALSE;
  Output<char> out(dst, cb_dst);
  if (table) {
    EncodeTable(*table, src, n, default_char, used_default, out);
  } else if (!EncodeUtf8(src, n, (flags & WC_ERR_INVALID_CHARS) != 0, out)) {
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  if (out.count() > 0x7FFFFFFF) return Fail(ERROR_INVALID_PARAMETER);
  if (cb_dst > 0 && out.count() > static_cast<size_t>(cb_dst)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(out.count());
}

UINT WINAPI GetACP(void) { return kv::base::AnsiCodePage(); }

UINT WINAPI GetOEMCP(void) { return kv::base::OemCodePage(); }

BOOL WINAPI IsValidCodePage(UINT code_page) {
  // The stand-ins CP_ACP, CP_OEMCP ... name no code page of their own.
  if (code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_MACCP || code_page == CP_THREAD_ACP) {
    return FALSE;
  }
  // FindCodePage answers null for UTF-8, hence the separate test. Asking about a known table page
  // also builds its table.
  return code_page == CP_UTF8 || kv::base::FindCodePage(code_page) != nullptr;
}

BOOL WINAPI GetCPInfo(UINT code_page, LPCPINFO info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  UINT cp = kv::base::ResolveCodePage(code_page);
  *info = CPINFO{};
  if (cp == CP_UTF8) {
    info->MaxCharSize = 4;
    info->DefaultChar[0] = '?';
    return TRUE;
  }
  const CodePageTable* table = kv::base::FindCodePage(cp);
  if (!table) return Fail(ERROR_INVALID_PARAMETER);
  info->MaxCharSize = table->dbcs ? 2 : 1;
  info->DefaultChar[0] = '?';
  // Lead-byte ranges as pairs of first and last byte, ended by a zero pair.
  size_t k = 0;
  // The bound lets at most five ranges in: after the fifth, k is 10 and the last two of the 12
  // entries stay zero as the end mark.
  for (int b = 0; b < 256 && k + 2 < MAX_LEADBYTES;) {
    if (!table->lead[b]) {
      ++b;
      continue;
    }
    // A run of lead bytes becomes one pair; leads from 0x81 to 0x9F would be stored as 0x81, 0x9F.
    int first = b;
    while (b + 1 < 256 && table->lead[b + 1]) ++b;
    info->LeadByte[k++] = static_cast<BYTE>(first);
    info->LeadByte[k++] = static_cast<BYTE>(b);
    ++b;
  }
  return TRUE;
}

BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE b) {
  const CodePageTable* table = kv::base::FindCodePage(code_page);
  if (!table) {
    // A null table means either UTF-8, which simply has no lead bytes, or an unknown code page,
    // which is an error.
    if (kv::base::ResolveCodePage(code_page) != CP_UTF8) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return table->lead[b] ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE b) { return IsDBCSLeadByteEx(CP_ACP, b); }
