// XSL patterns: any text given to selectNodes and selectSingleNode of a document is either
// refused or selects, and the translation to XPath never crashes or runs away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/host/xml.h"
#include "platform/msxml.h"

namespace {

// Keeps one small XML document for the whole process and runs the input on it as a query, first
// through selectNodes and then through selectSingleNode. A refused query is an ordinary outcome;
// only a failed setup traps on purpose. Attributes, repeated elements, a comment and a CDATA
// section give patterns several kinds of node to meet.
constexpr char16_t kDocument[] =
    u"<device><software><component name='Quorl'><name>QUORL</name>"
    u"<helper><features><feature id='1'><name>MediaType</name><option>Plain</option></feature>"
    u"<feature id='2'><name>Duplex</name><!-- c --><option>On</option></feature></features>"
    u"<macros><macro><name>m</name><![CDATA[x]]></macro></macros></helper></component>"
    u"</software></device>";

IXMLDOMDocument2* g_document = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and reused afterwards, so later inputs pay only for their own query.
  if (!g_document) {
    if (kv::host::CreateXmlObject(CLSID_DOMDocument, nullptr, IID_IXMLDOMDocument2,
                                  reinterpret_cast<void**>(&g_document)) != S_OK)
      __builtin_trap();
    BSTR text = SysAllocString(kDocument);
    VARIANT_BOOL ok = VARIANT_FALSE;
    if (g_document->loadXML(text, &ok) != S_OK || ok != VARIANT_TRUE) __builtin_trap();
    SysFreeString(text);
  }
  const std::u16string pattern = kvfuzz::Utf8ToUtf16(data, size);
  // The explicit length keeps a NUL inside the pattern, where SysAllocString would stop at it.
  BSTR query = SysAllocStringLen(pattern.data(), static_cast<UINT>(pattern.size()));
  IXMLDOMNodeList* list = nullptr;
  if (g_document->selectNodes(query, &list) == S_OK && list) {
    LONG n = 0;
    list->get_length(&n);
    // Reading the text of at most eight nodes bounds the work when a pattern matches many.
    for (LONG i = 0; i < n && i < 8; ++i) {
      IXMLDOMNode* node = nullptr;
      if (list->get_item(i, &node) == S_OK && node) {
        BSTR value = nullptr;
        node->get_text(&value);
        SysFreeString(value);
        node->Release();
      }
    }
    list->Release();
  }
  IXMLDOMNode* single = nullptr;
  if (g_document->selectSingleNode(query, &single) == S_OK && single) single->Release();
  SysFreeString(query);
  return 0;
}
