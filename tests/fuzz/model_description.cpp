// The model's XML description: any file either loads or is refused; what loads is read by
// every reader of the description, its macros run through the print-quality evaluator and
// through the executor on the sample printer's document tree, its events through the event
// macros.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "platform/wstr.h"
#include "platform/host/ui.h"
#include "printcore/core_driver.h"
#include "rules/xml_node_text.h"
#include "rules/xml_rule_engine.h"

namespace {

// Widens each char by itself without decoding UTF-8, so the text must be ASCII.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Frees an array whose entries are LocalAlloc blocks of their own, entries first. Null arrays and
// null entries are skipped, so it also suits a reader that left its outputs at their initial null.
template <typename T>
void FreeArray(T** array, size_t count) {
  if (!array) return;
  for (size_t i = 0; i < count; ++i)
    if (array[i]) LocalFree(array[i]);
  LocalFree(array);
}

void FreeText(LPWSTR text) {
  if (text) LocalFree(text);
}

// Takes the place of the tree control in the group walks. Handles count up from 1, so no item gets
// a zero handle, and each option is offered under its own text.
class Sink : public CGroupTreeSink {
 public:
  ULONG_PTR InsertItem(int, LPCWSTR) override { return ++items_; }
  void ExpandItem(ULONG_PTR, BOOL) override {}
  BOOL OfferedOptionText(LPCWSTR, LPCWSTR option, LPWSTR* text) override {
    // The count includes the terminator, which the copy then brings along: "A4" gives n = 3.
    const size_t n = kv_wcslen(option) + 1;
    *text = static_cast<LPWSTR>(LocalAlloc(LPTR, n * sizeof(WCHAR)));
    if (*text) std::memcpy(*text, option, n * sizeof(WCHAR));
    return *text != nullptr;
  }

 private:
  ULONG_PTR items_ = 0;
};

// Every entry of a list, one after the other.
template <typename F>
void Each(IXMLDOMNodeList* list, F f) {
  if (!list) return;
  LONG n = 0;
  list->get_length(&n);
  // The cap bounds the time one input can take: a list of 1000 entries has its first 64 visited.
  // Nested calls multiply, so document settings reach at most 64 * 64 features.
  for (LONG i = 0; i < n && i < 64; ++i) {
    IXMLDOMNode* node = nullptr;
    if (list->get_item(i, &node) == S_OK && node) {
      f(node);
      // The node is released as soon as f returns, so f must not keep the pointer without a
      // reference of its own.
      node->Release();
    }
  }
}

// The text of the entry's "name" child, as the engine's own lookups read it.
std::u16string NameOf(IXMLDOMNode* node) {
  // Stays empty when there is no such child or its text cannot be read; the callers skip empty
  // names before running macros.
  IXMLDOMNode* name = nullptr;
  BSTR tag = SysAllocString(u"name");
  std::u16string out;
  if (node->selectSingleNode(tag, &name) == S_OK && name) {
    BSTR text = nullptr;
    if (name->get_text(&text) == S_OK && text) out.assign(text, SysStringLen(text));
    SysFreeString(text);
    name->Release();
  }
  SysFreeString(tag);
  return out;
}

// Calls the readers list by list, then the sink walks, then the macros. Results of the readers are
// ignored: the outputs start as null and zero, so the same frees serve whether a reader filled
// them or not.
void ReadEverything(CXmlRuleEngine& engine, POEMCUIPPARAM param) {
  Each(engine.m_pPresets, [&](IXMLDOMNode* node) {
    WCHAR name[kPresetNameChars] = {};
    LPWSTR* settings = nullptr;
    DWORD count = 0;
    engine.ReadPresetNode(node, name, &settings, &count);
    FreeArray(settings, count);
  });
  Each(engine.m_pDocSettings, [&](IXMLDOMNode* node) {
    WCHAR text[kShortcutTextChars] = {};
    engine.ReadNameAndResourceId(node, text);
    IXMLDOMNodeList* features = nullptr;
    BSTR pattern = SysAllocString(u"DocFeature");
    if (node->selectNodes(pattern, &features) == S_OK && features) {
      Each(features, [&](IXMLDOMNode* feature) {
        WCHAR name[kShortcutTextChars] = {}, selected[kShortcutTextChars] = {};
        DWORD stringId = 0, helpId = 0;
        LONG index = 0, count = 0;
        LPWSTR* options = nullptr;
        DWORD** pictures = nullptr;
        DWORD** strings = nullptr;
        engine.ReadDocSettingNode(feature, name, &stringId, &helpId, selected, &index, &options, &pictures, &count,
                                  &strings);
        // The count is signed here, unlike the DWORD counts of the other readers. A negative one
        // becomes 0, since casting -1 to size_t would send FreeArray far beyond the arrays.
        const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
        FreeArray(options, n);
        FreeArray(pictures, n);
        FreeArray(strings, n);
      });
      features->Release();
    }
    SysFreeString(pattern);
  });
  Each(engine.m_pDeviceSettings, [&](IXMLDOMNode* node) {
    LPWSTR* settings = nullptr;
    DWORD count = 0;
    engine.ReadSettingList(node, &settings, &count);
    FreeArray(settings, count);
  });
  Each(engine.m_pPmlData, [&](IXMLDOMNode* node) {
    LPWSTR name = nullptr, oid = nullptr;
    engine.ReadPmlDataNode(node, &name, &oid);
    FreeText(name);
    FreeText(oid);
  });
  // Both roll lists have the same shape: ids and values are parallel arrays under one count, so
  // both are freed with it. The lookup by value then goes over the same node.
  for (IXMLDOMNodeList* list : {engine.m_pRollWidths, engine.m_pRollTypes}) {
    Each(list, [&](IXMLDOMNode* node) {
      DWORD** ids = nullptr;
      FLOAT** values = nullptr;
      DWORD count = 0;
      engine.ReadBidiOptionList(node, &ids, &values, &count);
      FreeArray(ids, count);
      FreeArray(values, count);
      DWORD id = 0;
      engine.FindResourceIdByBidiValue(node, 24.0f, &id);
    });
  }
  Each(engine.m_pRollSheetData, [&](IXMLDOMNode* node) {
    LPWSTR a = nullptr, b = nullptr, c = nullptr, d = nullptr, e = nullptr;
    engine.ReadRollLimits(node, &a, &b, &c, &d, &e);
    for (LPWSTR s : {a, b, c, d, e}) FreeText(s);
  });
  Each(engine.m_pGroups, [&](IXMLDOMNode* node) {
    IXMLDOMNode* first = nullptr;
    // ReadChildTexts is given the group's first child rather than the group, so a group without
    // children skips it but still has its type attribute read.
    if (node->get_firstChild(&first) == S_OK && first) {
      LPWSTR* one = nullptr;
      LPWSTR* two = nullptr;
      DWORD n1 = 0, n2 = 0;
      engine.ReadChildTexts(first, &one, &two, &n1, &n2);
      FreeArray(one, n1);
      FreeArray(two, n2);
      first->Release();
    }
    LPWSTR type = nullptr;
    engine.ReadTypeAttribute(node, &type);
    FreeText(type);
  });
  if (engine.m_pBorderless) {
    IXMLDOMNode* first = nullptr;
    // Only the first entry is looked up, with A4 as the paper.
    if (engine.m_pBorderless->get_item(0, &first) == S_OK && first) {
      WCHAR partner[256] = {};
      FLOAT l = 0, r = 0, t = 0, b = 0;
      engine.FindBorderlessOverspray(first, u"A4", partner, &l, &r, &t, &b);
      first->Release();
    }
  }
  // One sink serves both walks, so the handles of the second continue after those of the first.
  Sink sink;
  BOOL hasPaperSizes = FALSE;
  engine.WalkMediaTypeGroups(sink);
  engine.WalkPaperSizeGroups(sink, u"Metric", &hasPaperSizes);

  // Names are copied out before a macro runs, so no macro executes while Each is still going
  // through the list. Each name then takes both paths, the evaluator and the executor.
  std::vector<std::u16string> macros;
  Each(engine.m_pMacros, [&](IXMLDOMNode* node) { macros.push_back(NameOf(node)); });
  for (const auto& name : macros) {
    if (name.empty()) continue;
    engine.EvaluateMacro(engine.m_pMacros, name.c_str());
    engine.RunMacro(name.c_str(), nullptr, param);
  }
  Each(engine.m_pFeatures, [&](IXMLDOMNode* node) {
    const std::u16string name = NameOf(node);
    if (!name.empty()) engine.RunFeatureMacros(name.c_str(), nullptr, param);
  });
  Each(engine.m_pEvents, [&](IXMLDOMNode* node) {
    const std::u16string name = NameOf(node);
    if (!name.empty()) engine.RunEventMacros(engine.m_pEvents, name.c_str());
  });
}

// The driver and the path last for the whole process, while the tree is replaced for each input.
std::shared_ptr<kv::printcore::CoreDriver> g_driver;
std::unique_ptr<kv::printcore::OptionTree> g_tree;
std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_driver = kv::printcore::CoreDriver::Load(std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6/kv4200.gpd");
  // The process id keeps fuzzers running side by side from overwriting each other's file.
  g_path = (std::filesystem::temp_directory_path() / ("kvfuzz-model-" + std::to_string(::getpid()) + ".xml")).string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // The inner scope closes the stream, and so flushes it, before the engine opens the path.
    // Truncation matters because the path is reused: a 10-byte input after a 100-byte one must not
    // keep the old tail.
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A fresh tree each time: the executor's changes of one description must not meet the next.
  g_tree = g_driver->OpenTree(kv::printcore::TreeKind::Document);
  {
    // This scope destroys the engine before the tree is reset, as its macros were run with the
    // tree's param.
    CXmlRuleEngine engine;
    if (engine.LoadHelperXml(Wide(g_path).c_str())) ReadEverything(engine, g_tree->param());
  }
  g_tree.reset();
  // The driver and the message box log outlive the input, so both are cleared to keep one
  // description's leftovers from reaching the next.
  g_driver->ClearNotifications();
  kv::host::ClearMessageBoxLog();
  return 0;
}
