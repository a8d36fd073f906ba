// The DOM document: loading, saving, creating nodes and the document's settings.
#include "dom_document.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dom_nodes.h"
#include "platform/host/paths.h"

namespace kv::xml {

namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

HRESULT FromErrno(int err, DWORD missing) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return HRESULT_FROM_WIN32(missing);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return E_ACCESSDENIED;
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
  }
}

HRESULT ReadWholeFile(const std::string& path, std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, ERROR_FILE_NOT_FOUND);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return E_ACCESSDENIED;
  }
  bytes->clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return FromErrno(err, ERROR_FILE_NOT_FOUND);
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return S_OK;
}

HRESULT WriteWholeFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FromErrno(errno, ERROR_PATH_NOT_FOUND);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return FromErrno(err, ERROR_PATH_NOT_FOUND);
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 ? S_OK : E_FAIL;
}

// The path in a VARIANT given to load or save.
bool VariantPath(const VARIANT& v, std::u16string* path) {
  if (v.vt == VT_BSTR) {
    *path = std::u16string(View(v.bstrVal));
    return true;
  }
  if (v.vt == (VT_BSTR | VT_BYREF) && v.byref) {
    *path = std::u16string(View(*static_cast<BSTR*>(v.byref)));
    return true;
  }
  return false;
}

bool VariantFlag(const VARIANT& v, bool* flag) {
  switch (v.vt) {
    case VT_BOOL: *flag = v.boolVal != VARIANT_FALSE; return true;
    case VT_I2: *flag = v.iVal != 0; return true;
    case VT_I4:
    case VT_INT: *flag = v.lVal != 0; return true;
    case VT_UI4:
    case VT_UINT: *flag = v.ulVal != 0; return true;
    default: return false;
  }
}

bool VariantNumber(const VARIANT& v, LONG* n) {
  switch (v.vt) {
    case VT_I2: *n = v.iVal; return true;
    case VT_I4:
    case VT_INT: *n = v.lVal; return true;
    case VT_UI2: *n = v.uiVal; return true;
    case VT_UI4:
    case VT_UINT: *n = static_cast<LONG>(v.ulVal); return true;
    default: return false;
  }
}

// "xmlns:a='uri' xmlns:b="uri" ..." as (prefix, uri) pairs; the default namespace has
// the empty prefix.
bool ParseNamespaceDeclarations(const std::string& text, std::vector<std::pair<std::string, std::string>>* out) {
  out->clear();
  size_t i = 0;
  auto blank = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  };
  for (;;) {
    blank();
    if (i >= text.size()) return true;
    if (text.compare(i, 5, "xmlns") != 0) return false;
    i += 5;
    std::string prefix;
    if (i < text.size() && text[i] == ':') {
      const size_t start = ++i;
      while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t') ++i;
      prefix = text.substr(start, i - start);
      if (prefix.empty() || xmlValidateNCName(X(prefix), 0) != 0) return false;
    }
    blank();
    if (i >= text.size() || text[i] != '=') return false;
    ++i;
    blank();
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
    const char quote = text[i++];
    const size_t end = text.find(quote, i);
    if (end == std::string::npos) return false;
    out->emplace_back(prefix, text.substr(i, end - i));
    i = end + 1;
  }
}

void ClearObjects(xmlNodePtr node) {
  node->_private = nullptr;
  if (node->type == XML_ENTITY_REF_NODE) return;
  if (node->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = node->properties; a; a = a->next) ClearObjects(reinterpret_cast<xmlNodePtr>(a));
  for (xmlNodePtr c = node->children; c; c = c->next) ClearObjects(c);
}

// Boolean and numeric properties that are kept for getProperty and change nothing.
const char16_t* const kFlagProperties[] = {
    u"NewParser",        u"AllowDocumentFunction", u"AllowXsltScript",          u"ServerHTTPRequest",
    u"UseInlineSchema",  u"MultipleErrorMessages", u"NormalizeAttributeValues", u"ForcedResync",
    u"PopulateElementDefaultValues",
};
const char16_t* const kNumberProperties[] = {u"MaxElementDepth", u"MaxXMLSize"};

}  // namespace

Document::Document(bool modern)
    : NodeObject(nullptr, NewEmptyState(), nullptr), modern_(modern), xpath_(modern), prohibit_dtd_(modern) {
  node_ = reinterpret_cast<xmlNodePtr>(state_->doc);
  owner_ = this;  // not referenced: the document does not keep itself alive
}

Document::~Document() {
  owner_ = nullptr;
}

HRESULT Document::Create(bool modern, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* doc = new Document(modern);
  const HRESULT hr = doc->QueryInterface(riid, out);
  doc->Release();
  return hr;
}

void Document::Install(StatePtr state) {
  state_ = std::move(state);
  node_ = reinterpret_cast<xmlNodePtr>(state_->doc);
}

HRESULT Document::LoadBytes(std::string_view bytes, const std::string& url, bool forced_utf8, VARIANT_BOOL* ok) {
  ParseOptions options;
  options.forced_utf8 = forced_utf8;
  options.preserve_white_space = preserve_white_space_;
  options.prohibit_dtd = prohibit_dtd_;
  bool declaration = false;
  xmlDocPtr doc = ParseDocument(bytes, url, options, &declaration, &error_);
  if (!doc) {
    Install(NewEmptyState());
    if (ok) *ok = VARIANT_FALSE;
    return S_FALSE;
  }
  auto state = std::make_shared<DocState>(doc);
  state->declaration = declaration;
  Install(std::move(state));
  if (ok) *ok = VARIANT_TRUE;
  return S_OK;
}

HRESULT Document::Clone(bool deep, IXMLDOMNode** out) {
  auto* copy = new Document(modern_);
  copy->xpath_ = xpath_;
  copy->prohibit_dtd_ = prohibit_dtd_;
  copy->preserve_white_space_ = preserve_white_space_;
  copy->async_ = async_;
  copy->validate_on_parse_ = validate_on_parse_;
  copy->resolve_externals_ = resolve_externals_;
  copy->selection_namespaces_text_ = selection_namespaces_text_;
  copy->namespaces_ = namespaces_;
  if (deep) {
    xmlDocPtr d = xmlCopyDoc(state_->doc, 1);
    if (!d) {
      copy->Release();
      return E_OUTOFMEMORY;
    }
    for (xmlNodePtr c = d->children; c; c = c->next) ClearObjects(c);
    auto state = std::make_shared<DocState>(d);
    state->declaration = state_->declaration;
    copy->Install(std::move(state));
  }
  *out = copy;
  return S_OK;
}

xmlNodePtr Document::Keep(xmlNodePtr node) {
  if (node) state_->orphans.insert(node);
  return node;
}

HRESULT Document::get_doctype(IXMLDOMDocumentType** documentType) {
  return WrapAs(this, state_, reinterpret_cast<xmlNodePtr>(state_->doc->intSubset), IID_IXMLDOMDocumentType,
                reinterpret_cast<void**>(documentType));
}

HRESULT Document::get_implementation(IXMLDOMImplementation** impl) {
  if (impl) *impl = nullptr;
  return E_NOTIMPL;
}

HRESULT Document::get_documentElement(IXMLDOMElement** element) {
  return WrapAs(this, state_, xmlDocGetRootElement(state_->doc), IID_IXMLDOMElement,
                reinterpret_cast<void**>(element));
}

HRESULT Document::putref_documentElement(IXMLDOMElement* element) {
  if (!element) return E_INVALIDARG;
  IXMLDOMElement* root = nullptr;
  get_documentElement(&root);
  HRESULT hr;
  if (root) {
    hr = ReplaceChild(element, root, nullptr);
    root->Release();
  } else {
    hr = AppendChild(element, nullptr);
  }
  return hr;
}

HRESULT Document::createElement(BSTR tagName, IXMLDOMElement** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  const std::string name = ToUtf8(View(tagName));
  if (name.empty()) return E_INVALIDARG;
  if (xmlValidateQName(X(name), 0) != 0) return E_FAIL;
  xmlNodePtr n = Keep(xmlNewDocNode(state_->doc, nullptr, X(name), nullptr));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMElement, reinterpret_cast<void**>(element));
}

HRESULT Document::createDocumentFragment(IXMLDOMDocumentFragment** fragment) {
  if (!fragment) return E_INVALIDARG;
  *fragment = nullptr;
  xmlNodePtr n = Keep(xmlNewDocFragment(state_->doc));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMDocumentFragment, reinterpret_cast<void**>(fragment));
}

HRESULT Document::createTextNode(BSTR data, IXMLDOMText** text) {
  if (!text) return E_INVALIDARG;
  *text = nullptr;
  const std::string utf8 = ToUtf8(View(data));
  xmlNodePtr n = Keep(xmlNewDocTextLen(state_->doc, X(utf8), static_cast<int>(utf8.size())));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMText, reinterpret_cast<void**>(text));
}

HRESULT Document::createComment(BSTR data, IXMLDOMComment** comment) {
  if (!comment) return E_INVALIDARG;
  *comment = nullptr;
  xmlNodePtr n = Keep(xmlNewDocComment(state_->doc, X(ToUtf8(View(data)))));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMComment, reinterpret_cast<void**>(comment));
}

HRESULT Document::createCDATASection(BSTR data, IXMLDOMCDATASection** cdata) {
  if (!cdata) return E_INVALIDARG;
  *cdata = nullptr;
  const std::string utf8 = ToUtf8(View(data));
  xmlNodePtr n = Keep(xmlNewCDataBlock(state_->doc, X(utf8), static_cast<int>(utf8.size())));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMCDATASection, reinterpret_cast<void**>(cdata));
}

HRESULT Document::createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) {
  if (!pi) return E_INVALIDARG;
  *pi = nullptr;
  const std::string name = ToUtf8(View(target));
  if (name.empty()) return E_INVALIDARG;
  if (xmlValidateNCName(X(name), 0) != 0) return E_FAIL;
  xmlNodePtr n = Keep(xmlNewDocPI(state_->doc, X(name), X(ToUtf8(View(data)))));
  if (!n) return E_OUTOFMEMORY;
  return WrapAs(this, state_, n, IID_IXMLDOMProcessingInstruction, reinterpret_cast<void**>(pi));
}

HRESULT Document::createAttribute(BSTR name, IXMLDOMAttribute** attribute) {
  if (!attribute) return E_INVALIDARG;
  *attribute = nullptr;
  const std::string qname = ToUtf8(View(name));
  if (qname.empty()) return E_INVALIDARG;
  if (xmlValidateQName(X(qname), 0) != 0) return E_FAIL;
  xmlAttrPtr a = xmlNewDocProp(state_->doc, X(qname), nullptr);
  if (!a) return E_OUTOFMEMORY;
  Keep(reinterpret_cast<xmlNodePtr>(a));
  return WrapAs(this, state_, reinterpret_cast<xmlNodePtr>(a), IID_IXMLDOMAttribute,
                reinterpret_cast<void**>(attribute));
}

HRESULT Document::createEntityReference(BSTR name, IXMLDOMEntityReference** entityRef) {
  if (!entityRef) return E_INVALIDARG;
  *entityRef = nullptr;
  const std::string n = ToUtf8(View(name));
  if (n.empty()) return E_INVALIDARG;
  if (xmlValidateNCName(X(n), 0) != 0) return E_FAIL;
  xmlNodePtr ref = Keep(xmlNewReference(state_->doc, X(n)));
  if (!ref) return E_OUTOFMEMORY;
  return WrapAs(this, state_, ref, IID_IXMLDOMEntityReference, reinterpret_cast<void**>(entityRef));
}

HRESULT Document::getElementsByTagName(BSTR tagName, IXMLDOMNodeList** resultList) {
  if (!resultList) return E_INVALIDARG;
  std::vector<xmlNodePtr> nodes;
  CollectElementsByName(node_, ToUtf8(View(tagName)), &nodes);
  return NewStaticNodeList(this, state_, nodes, resultList);
}

HRESULT Document::createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) {
  if (!node) return E_INVALIDARG;
  *node = nullptr;
  LONG kind = NODE_INVALID;
  if (type.vt == VT_BSTR) {
    static const std::pair<const char16_t*, DOMNodeType> kNames[] = {
        {u"element", NODE_ELEMENT},
        {u"attribute", NODE_ATTRIBUTE},
        {u"text", NODE_TEXT},
        {u"cdatasection", NODE_CDATA_SECTION},
        {u"entityreference", NODE_ENTITY_REFERENCE},
        {u"processinginstruction", NODE_PROCESSING_INSTRUCTION},
        {u"comment", NODE_COMMENT},
        {u"documentfragment", NODE_DOCUMENT_FRAGMENT},
    };
    for (const auto& [text, value] : kNames)
      if (View(type.bstrVal) == text) kind = value;
  } else if (!VariantNumber(type, &kind)) {
    return E_INVALIDARG;
  }
  const std::string qname = ToUtf8(View(name));
  const std::string uri = ToUtf8(View(namespaceURI));
  std::string prefix, local = qname;
  if (const size_t colon = qname.find(':'); colon != std::string::npos) {
    prefix = qname.substr(0, colon);
    local = qname.substr(colon + 1);
  }
  xmlNodePtr n = nullptr;
  switch (kind) {
    case NODE_ELEMENT: {
      if (qname.empty()) return E_INVALIDARG;
      if (xmlValidateQName(X(qname), 0) != 0) return E_FAIL;
      if (uri.empty()) {
        n = xmlNewDocNode(state_->doc, nullptr, X(qname), nullptr);
        break;
      }
      n = xmlNewDocNode(state_->doc, nullptr, X(local), nullptr);
      if (n) xmlSetNs(n, xmlNewNs(n, X(uri), prefix.empty() ? nullptr : X(prefix)));
      break;
    }
    case NODE_ATTRIBUTE: {
      if (qname.empty()) return E_INVALIDARG;
      if (xmlValidateQName(X(qname), 0) != 0) return E_FAIL;
      xmlAttrPtr a = xmlNewDocProp(state_->doc, X(uri.empty() ? qname : local), nullptr);
      if (a && !uri.empty()) a->ns = LooseNamespace(*state_, X(uri), prefix.empty() ? nullptr : X(prefix));
      n = reinterpret_cast<xmlNodePtr>(a);
      break;
    }
    case NODE_TEXT: n = xmlNewDocText(state_->doc, X("")); break;
    case NODE_CDATA_SECTION: n = xmlNewCDataBlock(state_->doc, X(""), 0); break;
    case NODE_COMMENT: n = xmlNewDocComment(state_->doc, X("")); break;
    case NODE_DOCUMENT_FRAGMENT: n = xmlNewDocFragment(state_->doc); break;
    case NODE_PROCESSING_INSTRUCTION:
      if (qname.empty()) return E_INVALIDARG;
      n = xmlNewDocPI(state_->doc, X(qname), nullptr);
      break;
    case NODE_ENTITY_REFERENCE:
      if (qname.empty()) return E_INVALIDARG;
      n = xmlNewReference(state_->doc, X(qname));
      break;
    default:
      return E_INVALIDARG;
  }
  if (!n) return E_OUTOFMEMORY;
  Keep(n);
  return WrapAs(this, state_, n, IID_IXMLDOMNode, reinterpret_cast<void**>(node));
}

HRESULT Document::nodeFromID(BSTR, IXMLDOMNode** node) {
  if (!node) return E_INVALIDARG;
  *node = nullptr;
  return S_FALSE;
}

HRESULT Document::load(VARIANT source, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  std::u16string path;
  if (!VariantPath(source, &path)) return E_INVALIDARG;
  url_ = path;
  const std::string url = ToUtf8(path);
  std::string bytes;
  const std::string host = kv::host::ToHostPath(path);
  const HRESULT read = host.empty() ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : ReadWholeFile(host, &bytes);
  if (FAILED(read)) {
    Install(NewEmptyState());
    error_ = ParseErrorInfo{};
    error_.code = read;
    error_.url = path;
    error_.reason = read == E_ACCESSDENIED ? u"Access is denied." : u"The system cannot locate the object specified.";
    return S_FALSE;
  }
  return LoadBytes(bytes, url, false, isSuccessful);
}

HRESULT Document::get_readyState(LONG* value) {
  if (!value) return E_INVALIDARG;
  *value = 4;  // loads complete before they return
  return S_OK;
}

HRESULT Document::get_parseError(IXMLDOMParseError** errorObj) {
  if (!errorObj) return E_INVALIDARG;
  return NewParseError(error_, errorObj);
}

HRESULT Document::get_url(BSTR* url) {
  if (!url) return E_INVALIDARG;
  *url = nullptr;
  if (url_.empty()) return S_FALSE;
  return ReturnBstr(url_, url);
}

HRESULT Document::get_async(VARIANT_BOOL* isAsync) {
  if (!isAsync) return E_INVALIDARG;
  *isAsync = async_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::put_async(VARIANT_BOOL isAsync) {
  async_ = isAsync != VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::abort() { return S_OK; }

HRESULT Document::loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  std::u16string_view text = View(xml);
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  url_.clear();
  return LoadBytes(ToUtf8(text), std::string(), true, isSuccessful);
}

HRESULT Document::save(VARIANT destination) {
  std::u16string path;
  if (!VariantPath(destination, &path) || path.empty()) return E_INVALIDARG;
  const std::string host = kv::host::ToHostPath(path);
  if (host.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  xmlDocPtr doc = state_->doc;
  const bool declared_encoding = state_->declaration && doc->encoding;
  const char* encoding = declared_encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) return E_OUTOFMEMORY;
  // Without a declared encoding the file is UTF-8; saying so keeps libxml2 from writing
  // non-ASCII attribute text as character references.
  const xmlChar* saved = doc->encoding;
  if (!declared_encoding) doc->encoding = X("UTF-8");
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, encoding, XML_SAVE_AS_XML | (state_->declaration ? 0 : XML_SAVE_NO_DECL));
  long written = -1;
  if (ctx) {
    written = xmlSaveDoc(ctx, doc);
    if (xmlSaveClose(ctx) < 0) written = -1;
  }
  doc->encoding = saved;
  if (written < 0) {
    xmlBufferFree(buf);
    return E_FAIL;
  }
  const std::string bytes(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return WriteWholeFile(host, bytes);
}

HRESULT Document::get_validateOnParse(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = validate_on_parse_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::put_validateOnParse(VARIANT_BOOL value) {
  // Kept for reading back; no DTD is ever loaded to validate against.
  validate_on_parse_ = value != VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::get_resolveExternals(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = resolve_externals_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::put_resolveExternals(VARIANT_BOOL value) {
  // Kept for reading back; external entities and subsets are never fetched.
  resolve_externals_ = value != VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::get_preserveWhiteSpace(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = preserve_white_space_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::put_preserveWhiteSpace(VARIANT_BOOL value) {
  preserve_white_space_ = value != VARIANT_FALSE;
  return S_OK;
}

HRESULT Document::put_onreadystatechange(VARIANT) { return E_NOTIMPL; }
HRESULT Document::put_ondataavailable(VARIANT) { return E_NOTIMPL; }
HRESULT Document::put_ontransformnode(VARIANT) { return E_NOTIMPL; }

HRESULT Document::get_namespaces(IXMLDOMSchemaCollection** collection) {
  if (collection) *collection = nullptr;
  return E_NOTIMPL;
}

HRESULT Document::get_schemas(VARIANT* collection) {
  if (collection) VariantInit(collection);
  return E_NOTIMPL;
}

HRESULT Document::putref_schemas(VARIANT) { return E_NOTIMPL; }

HRESULT Document::validate(IXMLDOMParseError** errorObj) {
  if (errorObj) *errorObj = nullptr;
  return E_NOTIMPL;
}

HRESULT Document::setProperty(BSTR name, VARIANT value) {
  const std::u16string_view n = View(name);
  if (n == u"SelectionLanguage") {
    if (value.vt != VT_BSTR) return E_INVALIDARG;
    const std::u16string_view lang = View(value.bstrVal);
    if (lang == u"XPath") {
      xpath_ = true;
    } else if (lang == u"XSLPattern" && !modern_) {
      xpath_ = false;
    } else {
      return E_FAIL;
    }
    return S_OK;
  }
  if (n == u"SelectionNamespaces") {
    if (value.vt != VT_BSTR) return E_INVALIDARG;
    std::vector<std::pair<std::string, std::string>> parsed;
    if (!ParseNamespaceDeclarations(ToUtf8(View(value.bstrVal)), &parsed)) return E_FAIL;
    namespaces_.clear();
    for (auto& [prefix, uri] : parsed)
      if (!prefix.empty()) namespaces_.emplace_back(std::move(prefix), std::move(uri));
    selection_namespaces_text_ = std::u16string(View(value.bstrVal));
    return S_OK;
  }
  bool flag = false;
  if (n == u"ProhibitDTD" || n == u"ResolveExternals" || n == u"ValidateOnParse") {
    if (!VariantFlag(value, &flag)) return E_INVALIDARG;
    if (n == u"ProhibitDTD") prohibit_dtd_ = flag;
    if (n == u"ResolveExternals") resolve_externals_ = flag;
    if (n == u"ValidateOnParse") validate_on_parse_ = flag;
    return S_OK;
  }
  for (const char16_t* known : kFlagProperties) {
    if (n == known) {
      if (!VariantFlag(value, &flag)) return E_INVALIDARG;
      stored_flags_[std::u16string(n)] = flag;
      return S_OK;
    }
  }
  for (const char16_t* known : kNumberProperties) {
    if (n == known) {
      LONG number = 0;
      if (!VariantNumber(value, &number)) return E_INVALIDARG;
      stored_numbers_[std::u16string(n)] = number;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT Document::getProperty(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  const std::u16string_view n = View(name);
  auto boolean = [value](bool flag) {
    value->vt = VT_BOOL;
    value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  };
  if (n == u"SelectionLanguage") return ReturnVariantBstr(xpath_ ? u"XPath" : u"XSLPattern", value);
  if (n == u"SelectionNamespaces") return ReturnVariantBstr(selection_namespaces_text_, value);
  if (n == u"ProhibitDTD") return boolean(prohibit_dtd_);
  if (n == u"ResolveExternals") return boolean(resolve_externals_);
  if (n == u"ValidateOnParse") return boolean(validate_on_parse_);
  for (const char16_t* known : kFlagProperties) {
    if (n == known) {
      auto it = stored_flags_.find(std::u16string(n));
      return boolean(it != stored_flags_.end() && it->second);
    }
  }
  for (const char16_t* known : kNumberProperties) {
    if (n == known) {
      auto it = stored_numbers_.find(std::u16string(n));
      value->vt = VT_I4;
      value->lVal = it != stored_numbers_.end() ? it->second : 0;
      return S_OK;
    }
  }
  return E_FAIL;
}

}  // namespace kv::xml
