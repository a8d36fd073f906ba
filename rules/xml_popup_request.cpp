#include "rules/xml_popup_request.h"

#include "platform/wstr.h"

namespace {

constexpr WCHAR kHead[] =
    u"<?xml version=\"1.0\" ?>"
    u"<asyncPrintUIRequest xmlns=\"http://schemas.microsoft.com/2003/print/asyncui/v1/request\">"
    u"<v1><requestOpen><messageBoxUI><title>";
constexpr WCHAR kBetween[] = u"</title><body>";
constexpr WCHAR kButtonsOk[] = u"</body><buttons><button buttonID=\"IDOK\"/>";
constexpr WCHAR kButtonCancel[] = u"<button buttonID=\"IDCANCEL\"/>";
constexpr WCHAR kTail[] = u"</buttons></messageBoxUI></requestOpen></v1></asyncPrintUIRequest>";

constexpr size_t Length(const WCHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

class CDocumentWriter {
 public:
  CDocumentWriter(LPWSTR out, size_t capacity) : m_out(out), m_capacity(capacity) {}

  size_t Room() const { return m_capacity - m_length; }
  size_t Length() const { return m_length; }

  void Raw(LPCWSTR text) {
    for (; *text && m_length < m_capacity; ++text) m_out[m_length++] = *text;
    m_out[m_length] = 0;
  }

  // Writes the text escaped, keeping `reserve` characters free for what follows; stops
  // before the first character (a reference or a surrogate pair counting whole) that does
  // not fit.
  void Escaped(LPCWSTR text, size_t reserve) {
    for (; text && *text; ++text) {
      LPCWSTR piece = nullptr;
      WCHAR single[3] = {*text, 0, 0};
      switch (*text) {
        case u'&': piece = u"&amp;"; break;
        case u'<': piece = u"&lt;"; break;
        case u'>': piece = u"&gt;"; break;
        default:
          if (*text >= 0xD800 && *text <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            single[1] = text[1];
            ++text;
          }
          piece = single;
      }
      const size_t n = kv_wcslen(piece);
      if (n + reserve > Room()) return;
      Raw(piece);
    }
  }

 private:
  LPWSTR m_out;
  size_t m_capacity;
  size_t m_length = 0;
};

}  // namespace

size_t BuildPopupRequestDocument(LPCWSTR pszTitle, LPCWSTR pszMessage, DWORD dwButtonFlags, LPWSTR pszDocument) {
  if (!pszDocument) return 0;
  const bool cancel = dwButtonFlags != kPopupButtonsOk;
  const size_t tail = Length(kButtonsOk) + (cancel ? Length(kButtonCancel) : 0) + Length(kTail);
  CDocumentWriter writer(pszDocument, kPopupRequestChars);
  writer.Raw(kHead);
  writer.Escaped(pszTitle, Length(kBetween) + tail);
  writer.Raw(kBetween);
  writer.Escaped(pszMessage, tail);
  writer.Raw(kButtonsOk);
  if (cancel) writer.Raw(kButtonCancel);
  writer.Raw(kTail);
  return writer.Length();
}
