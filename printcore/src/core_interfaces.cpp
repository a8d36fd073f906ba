// IPrintOemDriverUI and IPrintCoreHelper of the core driver, over the settings of the most
// recently opened option tree, or the driver's own settings when no tree is open.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>

#include "platform/com.h"
#include "platform/msxml.h"
#include "platform/lasterror.h"
#include "printcore/core_driver.h"
#include "printcore/driver_devmode.h"
#include "platform/printoem.h"

namespace kv::printcore {

namespace {

// The shared COM part of both objects: identity, lifetime and the driver they work on. Holding the
// driver by shared_ptr keeps it alive for as long as a plug-in holds the interface.
template <typename Interface>
class ComObject : public Interface {
 public:
  ComObject(std::shared_ptr<CoreDriver> driver, const IID& iid) : driver_(std::move(driver)), iid_(iid) {}
  virtual ~ComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *ppv = static_cast<Interface*>(this);
      // The pointer handed out carries its own reference, which the caller must release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is taken into a local because refs_ no longer exists once the object has deleted
    // itself.
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  std::shared_ptr<CoreDriver> driver_;

 private:
  const IID iid_;
  // Starts at 1, the reference that belongs to whoever created the object.
  std::atomic<ULONG> refs_{1};
};

// Passes the service calls of a plug-in to the host behind the OEMUIOBJ it supplies. The two calls
// that take such an object thus reach the tree or driver that owns it, not simply the active tree.
class DriverUI final : public ComObject<IPrintOemDriverUI> {
 public:
  explicit DriverUI(std::shared_ptr<CoreDriver> d) : ComObject(std::move(d), IID_IPrintOemDriverUI) {}

  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR feature, PVOID output, DWORD size, PDWORD needed,
                                                PDWORD optionsReturned) override {
    // A pointer that is not the object of a live host gives null here and is refused before
    // anything is called on it.
    UIObjectHost* host = UIObjectHost::FromUIObject(pci);
    if (host == nullptr) return E_INVALIDARG;
    return host->GetDriverSetting(feature, output, size, needed, optionsReturned) ? S_OK : E_FAIL;
  }

  // Sets a printer feature as an upgrade of the printer's stored settings does.
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE printer, PCSTR feature, PCSTR option) override {
    if (printer == nullptr || feature == nullptr || option == nullptr) return E_INVALIDARG;
    const PrinterDescription& desc = driver_->description();
    int f = desc.FindFeature(feature);
    // Only features stored with the printer are accepted. A document feature is refused like an
    // unknown one.
    if (f < 0 || !desc.features[static_cast<size_t>(f)].IsPrinterSticky()) return E_INVALIDARG;
    int o = desc.features[static_cast<size_t>(f)].FindOption(option);
    if (o < 0) return E_INVALIDARG;
    // This changes the driver's own settings even while a tree is open. The notification follows
    // the change, so an observer that reads the settings finds the new option.
    driver_->settings().Set(f, o);
    driver_->PrinterSettingsChanged();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID optItem, DWORD previousSelection,
                                               DWORD mode) override {
    UIObjectHost* host = UIObjectHost::FromUIObject(pci);
    if (host == nullptr) return E_INVALIDARG;
    return host->UpdateUISetting(optItem, previousSelection, mode) ? S_OK : E_FAIL;
  }
};

// Answers and changes feature options by keyword. Each call that depends on selections first picks
// its settings: those of the device mode if one is passed, else those of Target. The strings
// handed out belong to the driver's description or to the helper, so the caller must not free
// them.
class CoreHelper final : public ComObject<IPrintCoreHelper> {
 public:
  explicit CoreHelper(std::shared_ptr<CoreDriver> d) : ComObject(std::move(d), IID_IPrintCoreHelper) {}

  HRESULT STDMETHODCALLTYPE GetOption(const DEVMODE* devmode, DWORD size, PCSTR feature, PCSTR* option) override {
    if (feature == nullptr || option == nullptr) return E_INVALIDARG;
    int f = desc().FindFeature(feature);
    if (f < 0) return E_INVALIDARG;
    Where t = Target();
    // The device mode's selections replace the target only when it could be read. A null device
    // mode is valid and means the active tree or the driver.
    if (devmode != nullptr && !OfDevmode(devmode, size, t)) return E_INVALIDARG;
    *option = desc().features[static_cast<size_t>(f)].options[static_cast<size_t>(t.settings->Get(f))].keyword.c_str();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetOptions(DEVMODE* devmode, DWORD size, BOOL resolveConflicts,
                                       const PRINT_FEATURE_OPTION* pairs, DWORD count, PDWORD written,
                                       PDWORD result) override {
    // Cleared before the first check, so every failure below reports 0 options written.
    if (written != nullptr) *written = 0;
    if (pairs == nullptr || count == 0) return E_INVALIDARG;
    Where t = Target();
    if (devmode != nullptr && !OfDevmode(devmode, size, t)) return E_INVALIDARG;
    // All pairs are checked before any is applied. If the third of three names an unknown option,
    // the first two have not been set either.
    std::vector<std::pair<int, int>> resolved;
    for (DWORD i = 0; i < count; ++i) {
      if (pairs[i].pszFeature == nullptr || pairs[i].pszOption == nullptr) return E_INVALIDARG;
      int f = desc().FindFeature(pairs[i].pszFeature);
      // The target decides what may be set: with a device mode, for example, a printer feature is
      // refused.
      if (f < 0 || !InScope(desc().features[static_cast<size_t>(f)], t.editable)) return E_INVALIDARG;
      int o = desc().features[static_cast<size_t>(f)].FindOption(pairs[i].pszOption);
      if (o < 0) return E_INVALIDARG;
      resolved.emplace_back(f, o);
    }
    std::vector<int> before = t.settings->Selected();
    std::vector<int> fixed;
    // If a feature appears twice, the later pair wins. Every feature named by the caller is fixed,
    // so Resolve has to move others around it.
    for (auto [f, o] : resolved) {
      t.settings->Set(f, o);
      fixed.push_back(f);
    }
    const ConstraintIndex& ci = driver_->constraints();
    ConstraintIndex::Outcome outcome;
    // Without resolving, the selections stay as requested and a conflict is only reported. The
    // call still succeeds, so the caller has to look at result.
    if (resolveConflicts)
      outcome = ci.Resolve(*t.settings, fixed, t.editable, t.by);
    else
      outcome = ci.AnyConflict(t.settings->Selected(), t.by) ? ConstraintIndex::Outcome::Remained
                                                             : ConstraintIndex::Outcome::NoConflict;
    // The new selections go back to where they came from. A device mode is rewritten from the
    // temporary settings, a tree refreshes its items, and the driver's own settings notify the
    // observer.
    if (devmode != nullptr) {
      if (!StoreSettingsInDevmode(desc(), *t.settings, devmode, size)) return E_INVALIDARG;
    } else if (t.tree != nullptr) {
      t.tree->SyncItemsFromSettings();
    } else {
      bool printerChanged = false;
      // All features are compared, not just the requested ones, because Resolve may have moved a
      // printer feature the caller never named. A change to document features alone sends no
      // notification.
      for (size_t f = 0; f < before.size(); ++f)
        if (before[f] != t.settings->Selected()[f] && desc().features[f].IsPrinterSticky()) printerChanged = true;
      if (printerChanged) driver_->PrinterSettingsChanged();
    }
    if (written != nullptr) *written = count;
    if (result != nullptr)
      *result = outcome == ConstraintIndex::Outcome::NoConflict ? kSetOptionsNoConflict
                : outcome == ConstraintIndex::Outcome::Resolved ? kSetOptionsConflictResolved
                                                                : kSetOptionsConflictRemained;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODE* devmode, DWORD size, PCSTR feature, PCSTR** list,
                                                   DWORD* count) override {
    if (feature == nullptr || list == nullptr || count == nullptr) return E_INVALIDARG;
    *list = nullptr;
    *count = 0;
    int f = desc().FindFeature(feature);
    if (f < 0) return E_INVALIDARG;
    Where t = Target();
    if (devmode != nullptr && !OfDevmode(devmode, size, t)) return E_INVALIDARG;
    std::vector<PCSTR> out;
    const Feature& feat = desc().features[static_cast<size_t>(f)];
    // Each option is tested as if it were selected in place of the current one, so the list can
    // include the current option as well as others.
    for (size_t o = 0; o < feat.options.size(); ++o)
      if (driver_->constraints().IsConstrained(t.settings->Selected(), {f, static_cast<int>(o)}, t.by))
        out.push_back(feat.options[o].keyword.c_str());
    // No constrained option is a success with a null list and a count of 0.
    if (out.empty()) return S_OK;
    // Each call adds a list and none is removed before the helper is destroyed. Moving the vector
    // into the deque keeps its buffer, and later additions leave it in place.
    lists_.push_back(std::move(out));
    *list = lists_.back().data();
    *count = static_cast<DWORD>(lists_.back().size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODE* devmode, DWORD size, PCSTR feature, PCSTR option,
                                           const PRINT_FEATURE_OPTION** reasons, DWORD* count) override {
    if (feature == nullptr || option == nullptr || reasons == nullptr || count == nullptr) return E_INVALIDARG;
    *reasons = nullptr;
    *count = 0;
    int f = desc().FindFeature(feature);
    if (f < 0) return E_INVALIDARG;
    int o = desc().features[static_cast<size_t>(f)].FindOption(option);
    if (o < 0) return E_INVALIDARG;
    Where t = Target();
    if (devmode != nullptr && !OfDevmode(devmode, size, t)) return E_INVALIDARG;
    std::vector<PRINT_FEATURE_OPTION> out;
    // The reasons are other features' current selections, sorted by feature. The option asked
    // about need not be selected itself.
    for (const OptionRef& r : driver_->constraints().WhyConstrained(t.settings->Selected(), {f, o}, t.by)) {
      const Feature& rf = desc().features[static_cast<size_t>(r.feature)];
      out.push_back({rf.keyword.c_str(), rf.options[static_cast<size_t>(r.option)].keyword.c_str()});
    }
    if (out.empty()) return S_OK;
    reasons_.push_back(std::move(out));
    *reasons = reasons_.back().data();
    *count = static_cast<DWORD>(reasons_.back().size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** list, DWORD* count) override {
    if (list == nullptr || count == nullptr) return E_INVALIDARG;
    // Filled on the first call and reused. It cannot go stale, as the description is constant for
    // the life of the driver.
    if (features_.empty())
      for (const Feature& f : desc().features) features_.push_back(f.keyword.c_str());
    *list = features_.data();
    *count = static_cast<DWORD>(features_.size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR feature, PCSTR** list, DWORD* count) override {
    if (feature == nullptr || list == nullptr || count == nullptr) return E_INVALIDARG;
    int f = desc().FindFeature(feature);
    if (f < 0) return E_INVALIDARG;
    // The map creates an empty list for a feature asked about for the first time. Entries of a
    // std::map stay in place when others are added, so lists given out earlier remain valid.
    std::vector<PCSTR>& opts = options_[f];
    if (opts.empty())
      for (const Option& o : desc().features[static_cast<size_t>(f)].options) opts.push_back(o.keyword.c_str());
    *list = opts.data();
    *count = static_cast<DWORD>(opts.size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR trueTypeFont, PCWSTR* deviceFont) override {
    if (trueTypeFont == nullptr || deviceFont == nullptr) return E_INVALIDARG;
    auto& table = driver_->FontSubstitutions();
    auto it = table.find(trueTypeFont);
    // A font without a substitute gives E_FAIL and a null name, unlike the option lists, where an
    // empty answer is a success.
    if (it == table.end()) {
      *deviceFont = nullptr;
      return E_FAIL;
    }
    *deviceFont = it->second.c_str();
    // The name points into the driver's table, so it is valid only until the substitution for this
    // font is changed or removed.
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR trueTypeFont, PCWSTR deviceFont) override {
    if (trueTypeFont == nullptr) return E_INVALIDARG;
    auto& table = driver_->FontSubstitutions();
    // A null device font removes the substitution. Removing one that does not exist succeeds too.
    if (deviceFont == nullptr)
      table.erase(trueTypeFont);
    else
      table[trueTypeFont] = deviceFont;
    return S_OK;
  }

  // Only the XML classes are served, in process whatever the class context asks for. The
  // plug-in may call from a thread that never joined COM, so the call joins the
  // multithreaded apartment for its length when the thread has none.
  HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid,
                                                        LPVOID* ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    static const CLSID* const kXmlClasses[] = {&CLSID_DOMDocument,         &CLSID_DOMDocument30,
                                               &CLSID_DOMDocument40,       &CLSID_DOMDocument60,
                                               &CLSID_MXNamespaceManager40, &CLSID_MXNamespaceManager60};
    // The class is checked before COM is touched, so a refused request leaves the thread's
    // apartment state alone.
    if (std::none_of(std::begin(kXmlClasses), std::end(kXmlClasses), [&](const CLSID* c) { return *c == clsid; }))
      return CLASS_E_CLASSNOTAVAILABLE;
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HRESULT hr = CoCreateInstance(clsid, outer, CLSCTX_INPROC_SERVER, riid, ppv);
    // Only a successful join is balanced, which includes S_FALSE for a thread already in the
    // multithreaded apartment. On a single-threaded apartment the join fails with
    // RPC_E_CHANGED_MODE, and leaving would undo the thread's own initialisation.
    if (SUCCEEDED(joined)) CoUninitialize();
    return hr;
  }

 private:
  // What one call works on. editable limits the features that SetOptions may set and Resolve may
  // move, and by names the selections that count as causes of a conflict. The pointers are
  // borrowed, and tree is null unless an open tree is the target.
  struct Where {
    Settings* settings;
    OptionTree* tree;
    Scope editable;
    Scope by;
  };
  // The settings the helper works on: the open tree's, else the driver's own.
  Where Target() {
    // In a device tree only printer selections count as conflicts. Elsewhere all do, since an
    // installed option can rule out a document choice.
    if (OptionTree* tree = driver_->ActiveTree())
      return {&tree->settings(), tree, tree->EditScope(),
              tree->kind() == TreeKind::Device ? Scope::Printer : Scope::All};
    return {&driver_->settings(), nullptr, Scope::All, Scope::All};
  }
  const PrinterDescription& desc() const { return driver_->description(); }

  // Points the helper at the settings of a device mode instead: the printer settings of the
  // driver with the device mode's document settings. Only document features can be set.
  bool OfDevmode(const DEVMODE* devmode, DWORD size, Where& t) {
    // Each call builds fresh settings, so neither the driver nor an open tree changes through a
    // device mode. The previous temporary settings are destroyed here, but keywords returned
    // earlier point into the description and survive.
    devmodeSettings_ = std::make_unique<Settings>(desc());
    devmodeSettings_->CopyScope(driver_->settings(), Scope::Printer);
    if (!SettingsFromDevmode(desc(), devmode, size, *devmodeSettings_)) return false;
    // The target is replaced only after the device mode was read, so t is unchanged on failure.
    t = {devmodeSettings_.get(), nullptr, Scope::Document, Scope::All};
    return true;
  }

  std::unique_ptr<Settings> devmodeSettings_;
  // Lists handed out stay valid while the helper lives.
  std::vector<PCSTR> features_;
  std::map<int, std::vector<PCSTR>> options_;
  std::deque<std::vector<PCSTR>> lists_;
  std::deque<std::vector<PRINT_FEATURE_OPTION>> reasons_;
};

}  // namespace

// The new object already counts one reference, which passes to the caller and is given up with
// Release.
IUnknown* CoreDriver::NewDriverUI() { return new DriverUI(shared_from_this()); }
IUnknown* CoreDriver::NewCoreHelper() { return new CoreHelper(shared_from_this()); }

}  // namespace kv::printcore
