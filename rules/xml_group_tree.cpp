// The walks of the tree pickers over the groups of the model description. Element names
// and the texts "PaperType", "PaperSize" and "All" are compared exactly.
#include "platform/heap.h"
#include "platform/wstr.h"
#include "rules/xml_node_text.h"
#include "rules/xml_rule_engine.h"

namespace {

// One child of a group or subgroup: its element name and text.
struct GroupChild {
  // Holds its own reference, released when the child goes out of scope at the end of each step.
  CXmlRef<IXMLDOMNode> node;
  CXmlText name;
  CXmlText text;
};

// Calls visit(child) for each element child in order until it answers false.
template <class Visit>
void ForEachChildElement(IXMLDOMNode* parent, Visit visit) {
  // Walks by index and not by the list's cursor. Comments, white-space text and children whose
  // name or text can't be read are skipped without ending the walk; only the visitor's false ends
  // it.
  CXmlRef<IXMLDOMNodeList> children;
  LONG length = 0;
  if (parent->get_childNodes(children.Out()) != S_OK || !children || children->get_length(&length) != S_OK) return;
  for (LONG i = 0; i < length; ++i) {
    GroupChild child;
    DOMNodeType type = NODE_INVALID;
    if (children->get_item(i, child.node.Out()) != S_OK || !child.node ||
        child.node->get_nodeType(&type) != S_OK || type != NODE_ELEMENT)
      continue;
    if (!GetXmlName(child.node.get(), &child.name) || !GetXmlText(child.node.get(), &child.text)) continue;
    if (!visit(child)) return;
  }
}

// Case matters here, unlike the comparisons of the evaluator.
bool Is(const CXmlText& text, LPCWSTR value) { return kv_wcscmp(text.c_str(), value) == 0; }

// Inserts the display text of an offered option; 0 when the printer does not offer it.
ULONG_PTR InsertOffered(CGroupTreeSink& sink, int level, LPCWSTR feature, LPCWSTR option) {
  // The display text is a local-heap string that this function must free once the sink has used
  // it.
  LPWSTR display = nullptr;
  if (!sink.OfferedOptionText(feature, option, &display)) return 0;
  ULONG_PTR item = sink.InsertItem(level, display ? display : u"");
  if (display) LocalFree(display);
  return item;
}

}  // namespace

// Builds the media type tree: group titles at level 1, their media types and subgroup titles at
// level 2, and the media types of subgroups at level 3. It returns TRUE even when there are no
// groups, which leaves the tree empty.
BOOL CXmlRuleEngine::WalkMediaTypeGroups(CGroupTreeSink& sink) {
  if (!m_pGroups) return TRUE;
  LONG length = 0;
  if (m_pGroups->get_length(&length) != S_OK) return TRUE;
  // The group list is a member with one cursor, which an earlier walk may have left at the end.
  m_pGroups->reset();
  for (LONG g = 0; g < length; ++g) {
    CXmlRef<IXMLDOMNode> group;
    HRESULT hr = m_pGroups->nextNode(group.Out());
    if (hr == S_FALSE) break;
    // A failed step still uses up one of the counted rounds, so repeated failures can't loop
    // forever.
    if (hr != S_OK || !group) continue;
    // Lives outside the visitor because the title and the entries arrive in separate calls.
    ULONG_PTR root = 0;
    ForEachChildElement(group.get(), [&](GroupChild& child) {
      if (Is(child.name, u"groupname")) {
        // Ends the walk of this group. The groupname has to come before the other children, since
        // they are inserted as soon as they are met.
        if (!Is(child.text, u"PaperType")) return false;
      } else if (Is(child.name, u"resource_id")) {
        WCHAR title[256] = {};
        LoadDescriptionString(static_cast<DWORD>(XmlInteger(child.text.c_str())), title, 256);
        root = sink.InsertItem(1, title);
      } else if (Is(child.name, u"name")) {
        InsertOffered(sink, 2, u"MediaType", child.text.c_str());
      } else if (Is(child.name, u"subgroup")) {
        ULONG_PTR title = 0;
        ForEachChildElement(child.node.get(), [&](GroupChild& item) {
          if (Is(item.name, u"resource_id")) {
            WCHAR text[256] = {};
            LoadDescriptionString(static_cast<DWORD>(XmlInteger(item.text.c_str())), text, 256);
            title = sink.InsertItem(2, text);
          } else if (Is(item.name, u"name")) {
            InsertOffered(sink, 3, u"MediaType", item.text.c_str());
          }
          return true;
        });
        // Done after the subgroup's entries are in, and only if a title was inserted.
        if (title) sink.ExpandItem(title, FALSE);
      }
      // Repeated after each child, so the group is asked to open again once entries have followed
      // its title.
      if (root) sink.ExpandItem(root, TRUE);
      return true;
    });
  }
  return TRUE;
}

BOOL CXmlRuleEngine::WalkPaperSizeGroups(CGroupTreeSink& sink, LPCWSTR pszUnitFamily, BOOL* pbHasPaperSizeGroup) {
  if (pbHasPaperSizeGroup) *pbHasPaperSizeGroup = FALSE;
  if (!m_pGroups) return TRUE;
  LONG length = 0;
  if (m_pGroups->get_length(&length) != S_OK) return TRUE;
  // A null or empty family turns the filter off, and sizes without a type attribute are then
  // listed too.
  const bool anyFamily = !pszUnitFamily || !pszUnitFamily[0];
  m_pGroups->reset();
  for (LONG g = 0; g < length; ++g) {
    CXmlRef<IXMLDOMNode> group;
    HRESULT hr = m_pGroups->nextNode(group.Out());
    if (hr == S_FALSE) break;
    if (hr != S_OK || !group) continue;
    ForEachChildElement(group.get(), [&](GroupChild& child) {
      if (Is(child.name, u"groupname")) {
        if (!Is(child.text, u"PaperSize")) return false;
        // Set as soon as such a group exists, even if none of its sizes ends up in the tree.
        if (pbHasPaperSizeGroup) *pbHasPaperSizeGroup = TRUE;
      } else if (Is(child.name, u"subgroup")) {
        // The title waits for the first size listed, so a subgroup with none shows nothing.
        WCHAR pending[256] = {};
        ULONG_PTR title = 0;
        ForEachChildElement(child.node.get(), [&](GroupChild& item) {
          if (Is(item.name, u"resource_id")) {
            // Only remembered here; the resource_id must precede the names, or the title would be
            // inserted with empty text.
            LoadDescriptionString(static_cast<DWORD>(XmlInteger(item.text.c_str())), pending, 256);
          } else if (Is(item.name, u"name")) {
            LPWSTR type = nullptr;
            ReadTypeAttribute(item.node.get(), &type);
            // With a family given, a size needs the type "All", in exactly that case, or the
            // family's name in any case.
            bool listed = anyFamily || (type && (kv_wcscmp(type, u"All") == 0 || kv_wcsicmp(type, pszUnitFamily) == 0));
            if (type) LocalFree(type);
            LPWSTR display = nullptr;
            // The sink is asked only about sizes that passed the filter. If the first of three
            // sizes isn't offered, the title goes in just before the second.
            if (listed && sink.OfferedOptionText(u"PaperSize", item.text.c_str(), &display)) {
              if (!title) title = sink.InsertItem(1, pending);
              sink.InsertItem(2, display ? display : u"");
            }
            if (display) LocalFree(display);
          }
          return true;
        });
        // A title of 0 means no size was listed, so there is nothing to collapse.
        if (title) sink.ExpandItem(title, FALSE);
      }
      return true;
    });
  }
  return TRUE;
}
