// The node objects, one class per kind of node.
#pragma once
#include "dom_internal.h"

namespace kv::xml {

// Supports names the one interface id that this class adds; the methods declared here are defined
// outside the header.
class Element final : public NodeObject<IXMLDOMElement> {
 public:
  using NodeObject::NodeObject;

  HRESULT STDMETHODCALLTYPE get_tagName(BSTR* tagName) override;
  HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE setAttribute(BSTR name, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE removeAttribute(BSTR name) override;
  HRESULT STDMETHODCALLTYPE getAttributeNode(BSTR name, IXMLDOMAttribute** attributeNode) override;
  HRESULT STDMETHODCALLTYPE setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** replaced) override;
  HRESULT STDMETHODCALLTYPE removeAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** removed) override;
  HRESULT STDMETHODCALLTYPE getElementsByTagName(BSTR tagName, IXMLDOMNodeList** resultList) override;
  HRESULT STDMETHODCALLTYPE normalize() override;

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMElement; }
};

class Attribute final : public NodeObject<IXMLDOMAttribute> {
 public:
  using NodeObject::NodeObject;

  // The name and value go through the inherited node-level helpers, so an attribute has no second
  // path for reading or writing its value.
  HRESULT STDMETHODCALLTYPE get_name(BSTR* name) override { return NodeName(name); }
  HRESULT STDMETHODCALLTYPE get_value(VARIANT* value) override { return NodeValue(value); }
  HRESULT STDMETHODCALLTYPE put_value(VARIANT value) override { return PutNodeValue(value); }

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMAttribute; }
};

// Text, CDATA sections and comments. Offsets and lengths count UTF-16 units.
template <class I>
class CharacterData : public NodeObject<I> {
 public:
  using NodeObject<I>::NodeObject;

  // The bodies of these template members are not in this header, so they must be instantiated
  // where they are defined, for IXMLDOMCDATASection and IXMLDOMComment. Deriving a class from
  // CharacterData with a third interface needs an instantiation for that one too.
  HRESULT STDMETHODCALLTYPE get_data(BSTR* data) override;
  HRESULT STDMETHODCALLTYPE put_data(BSTR data) override;
  HRESULT STDMETHODCALLTYPE get_length(LONG* length) override;
  HRESULT STDMETHODCALLTYPE substringData(LONG offset, LONG count, BSTR* data) override;
  HRESULT STDMETHODCALLTYPE appendData(BSTR data) override;
  HRESULT STDMETHODCALLTYPE insertData(LONG offset, BSTR data) override;
  HRESULT STDMETHODCALLTYPE deleteData(LONG offset, LONG count) override;
  HRESULT STDMETHODCALLTYPE replaceData(LONG offset, LONG count, BSTR data) override;

 protected:
  // libxml2 keeps content as UTF-8, so offsets need this UTF-16 form: "é€" is 2 units here but 5
  // bytes in the tree. A character beyond U+FFFF takes two units, so an offset can fall between
  // its halves.
  std::u16string Data() const;
  void SetData(const std::u16string& data);
};

// One class stands for plain text and CDATA sections. IXMLDOMCDATASection derives from
// IXMLDOMText, and that from IXMLDOMCharacterData, so a single object can answer for all three.
class TextNode final : public CharacterData<IXMLDOMCDATASection> {
 public:
  using CharacterData::CharacterData;

  HRESULT STDMETHODCALLTYPE splitText(LONG offset, IXMLDOMText** rightHandTextNode) override;

 protected:
  // The CDATA id depends on the type of the libxml2 node. Without that test plain text would pass
  // for a CDATA section, and callers that tell the two apart by interface would be misled.
  bool Supports(REFIID riid) const override {
    return riid == IID_IXMLDOMCharacterData || riid == IID_IXMLDOMText ||
           (riid == IID_IXMLDOMCDATASection && node_->type == XML_CDATA_SECTION_NODE);
  }
};

class Comment final : public CharacterData<IXMLDOMComment> {
 public:
  using CharacterData::CharacterData;

 protected:
  // IXMLDOMText is absent because IXMLDOMComment derives straight from IXMLDOMCharacterData; the
  // two share the data methods but not splitText.
  bool Supports(REFIID riid) const override {
    return riid == IID_IXMLDOMCharacterData || riid == IID_IXMLDOMComment;
  }
};

// The target is the node's name and the data its text: `<?a b c?>` has the target "a" and the data
// "b c".
class ProcessingInstruction final : public NodeObject<IXMLDOMProcessingInstruction> {
 public:
  using NodeObject::NodeObject;

  HRESULT STDMETHODCALLTYPE get_target(BSTR* name) override { return NodeName(name); }
  HRESULT STDMETHODCALLTYPE get_data(BSTR* value) override { return Text(value); }
  HRESULT STDMETHODCALLTYPE put_data(BSTR value) override { return PutText(value); }

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMProcessingInstruction; }
};

// The interface adds no methods to those of a node, so the class needs only its id.
class DocumentFragment final : public NodeObject<IXMLDOMDocumentFragment> {
 public:
  using NodeObject::NodeObject;

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMDocumentFragment; }
};

// Such nodes do occur in loaded trees, since ParseDocument parses without XML_PARSE_NOENT and
// references are not replaced by their text.
class EntityReference final : public NodeObject<IXMLDOMEntityReference> {
 public:
  using NodeObject::NodeObject;

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMEntityReference; }
};

class DocumentType final : public NodeObject<IXMLDOMDocumentType> {
 public:
  using NodeObject::NodeObject;

  HRESULT STDMETHODCALLTYPE get_name(BSTR* name) override { return NodeName(name); }
  // The map is cleared before the failure is returned, so a caller that ignores the result finds
  // null, not a stale pointer. A null `map` is accepted and gets the same E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE get_entities(IXMLDOMNamedNodeMap** map) override {
    if (map) *map = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_notations(IXMLDOMNamedNodeMap** map) override {
    if (map) *map = nullptr;
    return E_NOTIMPL;
  }

 protected:
  bool Supports(REFIID riid) const override { return riid == IID_IXMLDOMDocumentType; }
};

}  // namespace kv::xml
