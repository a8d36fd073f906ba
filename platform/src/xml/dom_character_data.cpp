// Text, CDATA section and comment nodes.
#include <algorithm>

#include "dom_nodes.h"

namespace kv::xml {

namespace {

// Clamps a DOM range to a text; false for an offset outside it or a negative count.
bool Range(const std::u16string& text, LONG offset, LONG count, size_t* start, size_t* length) {
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) > text.size()) return false;
  *start = static_cast<size_t>(offset);
  *length = std::min(static_cast<size_t>(count), text.size() - *start);
  return true;
}

}  // namespace

template <class I>
std::u16string CharacterData<I>::Data() const {
  return ToUtf16(NodeText(this->node_, false));
}

template <class I>
void CharacterData<I>::SetData(const std::u16string& data) {
  SetRawText(*this->state_, this->node_, ToUtf8(data));
}

template <class I>
HRESULT CharacterData<I>::get_data(BSTR* data) {
  if (!data) return E_INVALIDARG;
  return ReturnBstr(Data(), data);
}

template <class I>
HRESULT CharacterData<I>::put_data(BSTR data) {
  SetData(std::u16string(View(data)));
  return S_OK;
}

template <class I>
HRESULT CharacterData<I>::get_length(LONG* length) {
  if (!length) return E_INVALIDARG;
  *length = static_cast<LONG>(Data().size());
  return S_OK;
}

template <class I>
HRESULT CharacterData<I>::substringData(LONG offset, LONG count, BSTR* data) {
  if (!data) return E_INVALIDARG;
  *data = nullptr;
  const std::u16string text = Data();
  size_t start = 0, length = 0;
  if (!Range(text, offset, count, &start, &length)) return E_INVALIDARG;
  return ReturnBstr(std::u16string_view(text).substr(start, length), data);
}

template <class I>
HRESULT CharacterData<I>::appendData(BSTR data) {
  SetData(Data() + std::u16string(View(data)));
  return S_OK;
}

template <class I>
HRESULT CharacterData<I>::insertData(LONG offset, BSTR data) {
  std::u16string text = Data();
  size_t start = 0, length = 0;
  if (!Range(text, offset, 0, &start, &length)) return E_INVALIDARG;
  text.insert(start, View(data));
  SetData(text);
  return S_OK;
}

template <class I>
HRESULT CharacterData<I>::deleteData(LONG offset, LONG count) {
  std::u16string text = Data();
  size_t start = 0, length = 0;
  if (!Range(text, offset, count, &start, &length)) return E_INVALIDARG;
  text.erase(start, length);
  SetData(text);
  return S_OK;
}

template <class I>
HRESULT CharacterData<I>::replaceData(LONG offset, LONG count, BSTR data) {
  std::u16string text = Data();
  size_t start = 0, length = 0;
  if (!Range(text, offset, count, &start, &length)) return E_INVALIDARG;
  text.replace(start, length, View(data));
  SetData(text);
  return S_OK;
}

template class CharacterData<IXMLDOMCDATASection>;
template class CharacterData<IXMLDOMComment>;

HRESULT TextNode::splitText(LONG offset, IXMLDOMText** rightHandTextNode) {
  if (rightHandTextNode) *rightHandTextNode = nullptr;
  const std::u16string text = Data();
  if (offset < 0 || static_cast<size_t>(offset) > text.size()) return E_INVALIDARG;
  const std::string right = ToUtf8(std::u16string_view(text).substr(offset));
  xmlNodePtr n = node_->type == XML_CDATA_SECTION_NODE
                     ? xmlNewCDataBlock(state_->doc, reinterpret_cast<const xmlChar*>(right.c_str()),
                                        static_cast<int>(right.size()))
                     : xmlNewDocText(state_->doc, reinterpret_cast<const xmlChar*>(right.c_str()));
  if (!n) return E_OUTOFMEMORY;
  state_->orphans.insert(n);
  SetData(text.substr(0, offset));
  if (node_->parent) LinkChild(*state_, node_->parent, n, node_->next);
  if (!rightHandTextNode) return S_OK;
  return WrapAs(owner_, state_, n, IID_IXMLDOMText, reinterpret_cast<void**>(rightHandTextNode));
}

}  // namespace kv::xml
