// Shared by the feature-UI handler's tests: the core driver stand-in with the sample
// printer (or a small description), an open document tree whose stored private device
// mode the test owns, a handler bound to that tree, and a list control of the test's own
// that answers the combo-box and button messages the handler sends.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/host/ui.h"
#include "platform/windows.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "rules/feature_ui_handler.h"

namespace handlertest {

// A control that keeps its entries, selection and check state as a combo box and a
// check box do.
class TestControl {
 public:
  struct State {
    std::vector<std::u16string> entries;
    LRESULT selection = CB_ERR;
    WPARAM check = BST_UNCHECKED;
  };

  static LPCWSTR ClassName() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"KvHandlerTestControl";
    RegisterClassExW(&wc);  // already registered after the first test: that is fine
    return wc.lpszClassName;
  }
  static HWND Create() {
    return CreateWindowExW(0, ClassName(), u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 20, nullptr, nullptr,
                           nullptr, nullptr);
  }
  static State& Of(HWND hwnd) { return States()[hwnd]; }
  static std::vector<std::u16string> Entries(HWND hwnd) { return Of(hwnd).entries; }
  static std::u16string SelectedText(HWND hwnd) {
    State& s = Of(hwnd);
    if (s.selection < 0 || s.selection >= static_cast<LRESULT>(s.entries.size())) return u"<none>";
    return s.entries[static_cast<size_t>(s.selection)];
  }
  static void Select(HWND hwnd, const std::u16string& text) {
    State& s = Of(hwnd);
    s.selection = CB_ERR;
    for (size_t i = 0; i < s.entries.size(); ++i)
      if (s.entries[i] == text) s.selection = static_cast<LRESULT>(i);
  }
  static void Forget() { States().clear(); }

 private:
  static std::map<HWND, State>& States() {
    static std::map<HWND, State> states;
    return states;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    State& s = Of(hwnd);
    const auto index = static_cast<LRESULT>(wp);
    const bool valid = index >= 0 && index < static_cast<LRESULT>(s.entries.size());
    switch (msg) {
      case CB_RESETCONTENT:
        s.entries.clear();
        s.selection = CB_ERR;
        return CB_OKAY;
      case CB_ADDSTRING:
        s.entries.emplace_back(reinterpret_cast<LPCWSTR>(lp));
        return static_cast<LRESULT>(s.entries.size() - 1);
      case CB_GETCOUNT:
        return static_cast<LRESULT>(s.entries.size());
      case CB_GETCURSEL:
        return s.selection;
      case CB_SETCURSEL:
        s.selection = valid ? index : CB_ERR;
        return s.selection;
      case CB_GETLBTEXTLEN:
        return valid ? static_cast<LRESULT>(s.entries[static_cast<size_t>(index)].size()) : CB_ERR;
      case CB_GETLBTEXT: {
        if (!valid) return CB_ERR;
        const std::u16string& text = s.entries[static_cast<size_t>(index)];
        std::copy(text.begin(), text.end(), reinterpret_cast<LPWSTR>(lp));
        reinterpret_cast<LPWSTR>(lp)[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
      }
      case BM_SETCHECK:
        s.check = wp;
        return 0;
      case BM_GETCHECK:
        return static_cast<LRESULT>(s.check);
      default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
  }
};

inline std::shared_ptr<kv::printcore::CoreDriver> SampleDriver() {
  return kv::printcore::CoreDriver::Load(std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6" /
                                         "kv4200.gpd");
}

inline std::shared_ptr<kv::printcore::CoreDriver> DriverFromText(const std::string& text) {
  return kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(text, "test.gpd"));
}

// A feature of a small description: its keyword and its options (keyword, name).
inline std::string GpdFeature(const std::string& keyword, const std::vector<std::string>& options,
                              const std::string& defaultOption = "") {
  std::string text = "*Feature: " + keyword + "\n{\n    *Name: \"" + keyword + "\"\n";
  text += "    *DefaultOption: " + (defaultOption.empty() ? options.front() : defaultOption) + "\n";
  for (const std::string& o : options) text += "    *Option: " + o + "\n    {\n        *Name: \"" + o + "\"\n    }\n";
  return text + "}\n";
}

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    TestControl::Forget();
  }
  void TearDown() override {
    tree_.reset();
    kv::host::ResetUi();
    TestControl::Forget();
    if (printer_) {
      ClosePrinter(printer_);
      kv::host::ResetSpooler();
      kv::host::UseInMemoryRegistry();
      std::error_code ec;
      std::filesystem::remove_all(state_, ec);
    }
  }

  // A printer in a scratch spooler, whose handle the tree hands to the handler.
  HANDLE AddPrinter() {
    char tmpl[] = "/tmp/kvhandler-XXXXXX";
    state_ = mkdtemp(tmpl) ? tmpl : "";
    kv::host::SetStateDirectory(state_);
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec d;
    d.name = u"KV Test Driver";
    d.driver_file = u"UNIDRV.DLL";
    d.config_file = u"UNIDRVUI.DLL";
    d.data_file = u"KVTEST.GPD";
    d.dependent_files = {u"KVDRVUI.DLL"};
    EXPECT_TRUE(kv::host::AddDriver(d, ""));
    kv::host::PrinterSpec p;
    p.name = u"KV Test Printer";
    p.driver = d.name;
    std::string error;
    EXPECT_TRUE(kv::host::AddPrinter(p, &error)) << error;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    EXPECT_TRUE(OpenPrinterW(p.name.c_str(), &printer_, &defaults));
    return printer_;
  }
  void SetDword(LPCWSTR name, DWORD value) {
    ASSERT_EQ(SetPrinterDataW(printer_, name, REG_DWORD, reinterpret_cast<LPBYTE>(&value), sizeof(value)),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  void RemoveData(LPCWSTR name) { DeletePrinterDataW(printer_, name); }

  // Selects an option of a feature in the driver's current settings, before a tree opens.
  static void Choose(kv::printcore::CoreDriver& driver, const char* feature, const char* option) {
    const auto& desc = driver.description();
    int f = desc.FindFeature(feature);
    ASSERT_GE(f, 0) << feature;
    const auto& options = desc.features[static_cast<size_t>(f)].options;
    for (size_t o = 0; o < options.size(); ++o)
      if (kv::printcore::KeywordEquals(options[o].keyword, option)) {
        ASSERT_TRUE(driver.settings().Set(f, static_cast<int>(o)));
        return;
      }
    FAIL() << feature << "." << option;
  }

  // Opens the document tree of the driver with the test's stored block and binds the
  // handler to it, as the option-tree set-up does for the sheet's handler.
  void Open(std::shared_ptr<kv::printcore::CoreDriver> driver, kv::printcore::TreeOptions options = {},
            kv::printcore::TreeKind kind = kv::printcore::TreeKind::Document) {
    driver_ = std::move(driver);
    if (!options.printer) options.printer = printer_;
    stored_.dmHeader.dwSize = sizeof(PrivateDevMode);
    stored_.iPrintQualityGroup = -1;
    options.pluginDevmode = &stored_;
    if (!options.publicDevmode) options.publicDevmode = &public_;
    tree_.reset();
    tree_ = driver_->OpenTree(kind, options);
    handler_.m_pOemCUIPParam = tree_->param();
    handler_.m_pWorking = &handler_.m_Working;
    driver_->ClearNotifications();
  }
  void OpenSample() { Open(SampleDriver()); }

  OPTITEM& Item(const char* keyword) {
    POPTITEM item = tree_->FindItem(keyword);
    EXPECT_NE(item, nullptr) << keyword;
    return *item;
  }
  int OptionOf(const char16_t* text, const OPTITEM& item) {
    for (int i = 0; i < item.pOptType->Count; ++i) {
      LPCWSTR p = item.pOptType->pOptParam[i].pData;
      if (reinterpret_cast<ULONG_PTR>(p) >= 0x10000 && std::u16string(p) == text) return i;
    }
    return -1;
  }
  // The feature's current option keyword as the plug-in reads it.
  std::u16string Setting(LPCWSTR feature) {
    LPWSTR setting = nullptr;
    if (handler_.m_Utility.GetDriverSettingW(handler_.m_pOemCUIPParam, feature, &setting) != kOptOk) return u"?";
    std::u16string out = setting;
    LocalFree(setting);
    return out;
  }
  const std::vector<kv::printcore::Notification>& Log() { return driver_->Notifications(); }

  std::shared_ptr<kv::printcore::CoreDriver> driver_;
  std::unique_ptr<kv::printcore::OptionTree> tree_;
  PrivateDevMode stored_{};
  DEVMODEW public_{};
  CFeatureUIHandler handler_;
  HANDLE printer_ = nullptr;
  std::string state_;
};

}  // namespace handlertest
