// Node lists. Each list object has one cursor for nextNode and reset, shared by every
// holder of that object; item and length do not move it.
#include "dom_internal.h"

namespace kv::xml {

namespace {

template <class I>
class ListObject : public ComObject<I> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != Iid()) return E_NOINTERFACE;
    *out = static_cast<I*>(this);
    this->AddRef();
    return S_OK;
  }

 protected:
  virtual REFIID Iid() const = 0;
};

// The result of a selection: the nodes as they were selected.
class StaticNodeList final : public ListObject<IXMLDOMNodeList> {
 public:
  // Takes over one reference per pointer, released in the destructor. The pointers must not be
  // null, since the destructor and the getters call through them untested.
  explicit StaticNodeList(std::vector<IXMLDOMNode*> items) : items_(std::move(items)) {}
  ~StaticNodeList() override {
    for (IXMLDOMNode* n : items_) n->Release();
  }

  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // With three items, indexes 0 to 2 answer, while -1 and 3 give S_FALSE and a null item.
    // S_FALSE passes SUCCEEDED, so a caller has to test the item itself.
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return S_FALSE;
    *item = items_[index];
    (*item)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    *length = static_cast<LONG>(items_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // At the end the cursor stays put, so further calls keep giving S_FALSE until reset.
    if (cursor_ >= items_.size()) return S_FALSE;
    *item = items_[cursor_++];
    (*item)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE reset() override {
    cursor_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__newEnum(IUnknown** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
  }

 protected:
  REFIID Iid() const override { return IID_IXMLDOMNodeList; }

 private:
  std::vector<IXMLDOMNode*> items_;
  size_t cursor_ = 0;
};

// The children of a node, read from the tree at each call.
class ChildNodeList final : public ListObject<IXMLDOMNodeList> {
 public:
  // The reference on the parent keeps its node object alive for as long as the list is held.
  explicit ChildNodeList(NodeCore* parent) : parent_(parent) { parent_->AsNode()->AddRef(); }
  ~ChildNodeList() override { parent_->AsNode()->Release(); }

  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // The walk starts at the first child on each call, so the cost grows with the index.
    xmlNodePtr c = At(index);
    if (!c) return S_FALSE;
    *item = Wrap(parent_->owner(), parent_->state(), c);
    return *item ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    LONG n = 0;
    for (xmlNodePtr c = FirstChildOf(parent_->node()); c; c = c->next) ++n;
    *length = n;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // The cursor is a position, not a node pointer, so it cannot dangle when a child is freed. It
    // does shift with the tree: once A of A, B, C has been returned, removing A makes the next
    // call return C.
    xmlNodePtr c = At(cursor_);
    if (!c) return S_FALSE;
    ++cursor_;
    *item = Wrap(parent_->owner(), parent_->state(), c);
    return *item ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE reset() override {
    cursor_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__newEnum(IUnknown** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
  }

 protected:
  REFIID Iid() const override { return IID_IXMLDOMNodeList; }

 private:
  // Null stands for both a negative index and one past the last child; At(2) follows two next
  // links.
  xmlNodePtr At(LONG index) const {
    if (index < 0) return nullptr;
    xmlNodePtr c = FirstChildOf(parent_->node());
    for (LONG i = 0; c && i < index; ++i) c = c->next;
    return c;
  }

  NodeCore* parent_;
  LONG cursor_ = 0;
};

}  // namespace

// Wraps the nodes at once, so later changes to the tree alter neither the membership nor the order
// of the list.
HRESULT NewStaticNodeList(Document* owner, const StatePtr& state, const std::vector<xmlNodePtr>& nodes,
                          IXMLDOMNodeList** out) {
  if (!out) return E_INVALIDARG;
  std::vector<IXMLDOMNode*> items;
  items.reserve(nodes.size());
  // A node that Wrap gives null for is left out, which keeps null out of StaticNodeList; the list
  // can then be shorter than `nodes`.
  for (xmlNodePtr n : nodes)
    if (IXMLDOMNode* w = Wrap(owner, state, n)) items.push_back(w);
  *out = new StaticNodeList(std::move(items));
  return S_OK;
}

// Each call makes a separate list with its cursor at 0, so two callers can step through the same
// children independently.
HRESULT NewChildNodeList(NodeCore* parent, IXMLDOMNodeList** out) {
  if (!out) return E_INVALIDARG;
  *out = new ChildNodeList(parent);
  return S_OK;
}

}  // namespace kv::xml
