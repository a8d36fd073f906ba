// The parse-error object of a document's last load.
#include "dom_document.h"

namespace kv::xml {

namespace {

// Keeps its own copy of the error record, so an object already handed out goes on describing the
// same load whatever later happens to the caller's record.
class ParseError final : public ComObject<IXMLDOMParseError> {
 public:
  explicit ParseError(ParseErrorInfo info) : info_(std::move(info)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IXMLDOMParseError) return E_NOINTERFACE;
    *out = static_cast<IXMLDOMParseError*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_errorCode(LONG* code) override { return Number(info_.code, code); }
  // With code 0 this gives S_FALSE and null even though ParseDocument fills in the url before it
  // parses.
  HRESULT STDMETHODCALLTYPE get_url(BSTR* url) override { return Text(info_.url, url); }
  HRESULT STDMETHODCALLTYPE get_reason(BSTR* reason) override { return Text(info_.reason, reason); }
  HRESULT STDMETHODCALLTYPE get_srcText(BSTR* text) override { return Text(info_.source_text, text); }
  HRESULT STDMETHODCALLTYPE get_line(LONG* line) override { return Number(info_.line, line); }
  HRESULT STDMETHODCALLTYPE get_linepos(LONG* pos) override { return Number(info_.line_position, pos); }
  HRESULT STDMETHODCALLTYPE get_filepos(LONG* pos) override { return Number(info_.file_position, pos); }

 private:
  // No error: the codes are 0 and the texts absent, answered with S_FALSE.
  HRESULT Number(LONG value, LONG* out) const {
    if (!out) return E_INVALIDARG;
    *out = value;
    return info_.code == 0 ? S_FALSE : S_OK;
  }
  HRESULT Text(const std::u16string& value, BSTR* out) const {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // The code decides, not the text: a failed load with an empty source_text still goes on to
    // ReturnBstr.
    if (info_.code == 0) return S_FALSE;
    return ReturnBstr(value, out);
  }

  ParseErrorInfo info_;
};

}  // namespace

// `out` must point to valid storage, as it is written without a test. The new object holds a copy
// of `info`, which may change or go away afterwards.
HRESULT NewParseError(const ParseErrorInfo& info, IXMLDOMParseError** out) {
  *out = new ParseError(info);
  return S_OK;
}

}  // namespace kv::xml
