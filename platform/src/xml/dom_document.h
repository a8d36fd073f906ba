// The DOM document object.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dom_internal.h"
#include "dom_parser.h"

namespace kv::xml {

class Document final : public NodeObject<IXMLDOMDocument2> {
 public:
  // `modern` documents (4.0 and later) select with XPath and prohibit DTDs by default.
  explicit Document(bool modern);
  ~Document() override;

  static HRESULT Create(bool modern, REFIID riid, void** out);

  bool UsesXPath() const { return xpath_; }
  bool PreserveWhiteSpace() const { return preserve_white_space_; }
  const std::vector<std::pair<std::string, std::string>>& SelectionNamespaces() const { return namespaces_; }
  // A copy of this document with its settings (deep) or an empty one (shallow).
  HRESULT Clone(bool deep, IXMLDOMNode** out);

  // IXMLDOMDocument
  HRESULT STDMETHODCALLTYPE get_doctype(IXMLDOMDocumentType** documentType) override;
  HRESULT STDMETHODCALLTYPE get_implementation(IXMLDOMImplementation** impl) override;
  HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE putref_documentElement(IXMLDOMElement* element) override;
  HRESULT STDMETHODCALLTYPE createElement(BSTR tagName, IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE createDocumentFragment(IXMLDOMDocumentFragment** fragment) override;
  HRESULT STDMETHODCALLTYPE createTextNode(BSTR data, IXMLDOMText** text) override;
  HRESULT STDMETHODCALLTYPE createComment(BSTR data, IXMLDOMComment** comment) override;
  HRESULT STDMETHODCALLTYPE createCDATASection(BSTR data, IXMLDOMCDATASection** cdata) override;
  HRESULT STDMETHODCALLTYPE createProcessingInstruction(BSTR target, BSTR data,
                                                        IXMLDOMProcessingInstruction** pi) override;
  HRESULT STDMETHODCALLTYPE createAttribute(BSTR name, IXMLDOMAttribute** attribute) override;
  HRESULT STDMETHODCALLTYPE createEntityReference(BSTR name, IXMLDOMEntityReference** entityRef) override;
  HRESULT STDMETHODCALLTYPE getElementsByTagName(BSTR tagName, IXMLDOMNodeList** resultList) override;
  HRESULT STDMETHODCALLTYPE createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
  HRESULT STDMETHODCALLTYPE nodeFromID(BSTR idString, IXMLDOMNode** node) override;
  HRESULT STDMETHODCALLTYPE load(VARIANT source, VARIANT_BOOL* isSuccessful) override;
  HRESULT STDMETHODCALLTYPE get_readyState(LONG* value) override;
  HRESULT STDMETHODCALLTYPE get_parseError(IXMLDOMParseError** errorObj) override;
  HRESULT STDMETHODCALLTYPE get_url(BSTR* url) override;
  HRESULT STDMETHODCALLTYPE get_async(VARIANT_BOOL* isAsync) override;
  HRESULT STDMETHODCALLTYPE put_async(VARIANT_BOOL isAsync) override;
  HRESULT STDMETHODCALLTYPE abort() override;
  HRESULT STDMETHODCALLTYPE loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) override;
  HRESULT STDMETHODCALLTYPE save(VARIANT destination) override;
  HRESULT STDMETHODCALLTYPE get_validateOnParse(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_validateOnParse(VARIANT_BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_resolveExternals(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_resolveExternals(VARIANT_BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_preserveWhiteSpace(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_preserveWhiteSpace(VARIANT_BOOL value) override;
  HRESULT STDMETHODCALLTYPE put_onreadystatechange(VARIANT sink) override;
  HRESULT STDMETHODCALLTYPE put_ondataavailable(VARIANT sink) override;
  HRESULT STDMETHODCALLTYPE put_ontransformnode(VARIANT sink) override;

  // IXMLDOMDocument2
  HRESULT STDMETHODCALLTYPE get_namespaces(IXMLDOMSchemaCollection** collection) override;
  HRESULT STDMETHODCALLTYPE get_schemas(VARIANT* collection) override;
  HRESULT STDMETHODCALLTYPE putref_schemas(VARIANT collection) override;
  HRESULT STDMETHODCALLTYPE validate(IXMLDOMParseError** errorObj) override;
  HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) override;

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMDocument || riid == IID_IXMLDOMDocument2; }

 private:
  // Makes `state` the document's tree.
  void Install(StatePtr state);
  // Parses and installs, or installs an empty tree and keeps the error.
  HRESULT LoadBytes(std::string_view bytes, const std::string& url, bool forced_utf8, VARIANT_BOOL* ok);
  // A new node of this document, kept as an orphan until linked.
  xmlNodePtr Keep(xmlNodePtr node);

  bool modern_;
  bool xpath_;
  bool prohibit_dtd_;
  bool preserve_white_space_ = false;
  bool async_ = true;
  bool validate_on_parse_ = true;
  bool resolve_externals_ = false;
  std::u16string selection_namespaces_text_;
  std::vector<std::pair<std::string, std::string>> namespaces_;
  std::u16string url_;
  ParseErrorInfo error_;
  // Properties that are kept for getProperty and change nothing here.
  std::map<std::u16string, bool> stored_flags_;
  std::map<std::u16string, LONG> stored_numbers_;
};

// The parse-error object: a snapshot of a document's last load.
HRESULT NewParseError(const ParseErrorInfo& info, IXMLDOMParseError** out);

}  // namespace kv::xml
