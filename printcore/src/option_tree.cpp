/*
 * Builds the array of property-sheet items for a document or device tree from a printer
 * description, and keeps it in step with a working copy of the settings. The constructor fills the
 * items on the tree's heap and marks conflicts, after which a plug-in may append its own items
 * behind the driver's. Selections made in the sheet or by the plug-in pass through TakeItem into
 * the working copy, and the constraint marks are then recomputed; a refused selection is
 * overwritten from the settings. Nothing reaches the driver's settings until Commit. Item i and
 * entry i of info_ describe the same thing, so the two must grow together.
 */
#include "printcore/option_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/lasterror.h"
#include "printcore/core_driver.h"
#include "printcore/driver_devmode.h"

namespace kv::printcore {

namespace {

// Carries a string resource id in the pointer itself, with all bits above the low 16 zero, which
// is how Windows tells an id from a real string address. The result must not be dereferenced.
LPWSTR ResourceName(uint16_t id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }

// Any other keyword counts as off, so an on/off feature needs no list of its off words.
bool IsOnKeyword(std::string_view k) { return KeywordEquals(k, "ON") || KeywordEquals(k, "TRUE") || KeywordEquals(k, "Enabled"); }

// Texts of the items the core driver adds of its own.
const char16_t* const kPagesPerSheet[] = {u"1", u"2", u"4", u"6", u"9", u"16"};
const char16_t* const kPageOrder[] = {u"Front to Back", u"Back to Front"};
const char16_t* const kTrueType[] = {u"Substitute with Device Font", u"Download as Softfont"};
// Positions follow the public values less one (DMICMMETHOD_NONE .. DMICMMETHOD_DEVICE,
// DMICM_SATURATE .. DMICM_ABS_COLORIMETRIC).
const char16_t* const kIcmMethod[] = {u"ICM Disabled", u"ICM Handled by Host System", u"ICM Handled by Printer",
                                      u"ICM Handled by Printer using printer calibration"};
const char16_t* const kIcmIntent[] = {u"Graphics", u"Pictures", u"Proof", u"Match"};
const char16_t* const kEnabled[] = {u"Enabled", u"Disabled"};
const char16_t* const kHalftoning[] = {u"Auto Select", u"Super Cell", u"Dither 6x6", u"Dither 8x8"};

}  // namespace

// Builds the driver items of a tree on its heap.
struct OptionTree::Builder {
  OptionTree& tree;
  const PrinterDescription& desc;
  // Collected here first because the number of items is known only at the end; the constructor
  // then copies them into one heap array.
  std::vector<OPTITEM> items;
  // One extension record is shared by all driver items, so a change to it shows in each of them.
  POIEXT ext = nullptr;

  explicit Builder(OptionTree& t) : tree(t), desc(t.driver_->description()) {
    ext = tree.heap_.New<OIEXT>();
    ext->cbSize = sizeof(OIEXT);
    if (!desc.helpFile.empty()) ext->pHelpFile = tree.heap_.Copy(desc.helpFile);
  }

  // A resource id passes through without a copy; a literal text is copied so that it lives as long
  // as the tree's heap.
  LPWSTR Name(const DisplayName& n) { return n.IsResource() ? ResourceName(n.resourceId) : tree.heap_.Copy(n.text); }

  // Appends to items and info_ in one step, which keeps their indexes equal. The returned
  // reference is into a vector and may dangle after the next Add, so finish one item before
  // starting another.
  OPTITEM& Add(BYTE level, LPWSTR name, ItemInfo info, const char* keyword, ULONG_PTR itemId) {
    OPTITEM it{};
    it.cbSize = sizeof(OPTITEM);
    it.Level = level;
    it.Flags = OPTIF_HAS_POIEXT;
    it.pName = name;
    it.pOIExt = ext;
    auto* ud = tree.heap_.New<USERDATA>();
    ud->dwSize = sizeof(USERDATA);
    ud->dwItemID = itemId;
    // Only feature items have a keyword; headers, trays, the soft font button and the core
    // driver's own items carry null here.
    ud->pKeyWordName = keyword != nullptr ? tree.heap_.Copy(std::string_view(keyword)) : nullptr;
    it.UserData = reinterpret_cast<ULONG_PTR>(ud);
    items.push_back(it);
    tree.info_.push_back(info);
    return items.back();
  }

  // A header has no option type, and RemarkConstraints uses that to pass over it.
  void Header(BYTE level, const char16_t* name) { Add(level, tree.heap_.Copy(name), {ItemKind::Header}, nullptr, 0); }

  // Allocates the option type together with its parameters, each stamped with its size. The count
  // is narrowed to 16 bits, so it must not exceed 65535.
  POPTTYPE Type(BYTE type, size_t count) {
    auto* t = tree.heap_.New<OPTTYPE>();
    t->cbSize = sizeof(OPTTYPE);
    t->Type = type;
    t->Count = static_cast<WORD>(count);
    t->pOptParam = tree.heap_.New<OPTPARAM>(count);
    for (size_t i = 0; i < count; ++i) t->pOptParam[i].cbSize = sizeof(OPTPARAM);
    return t;
  }

  template <size_t N>
  void Choice(BYTE level, const char16_t* name, BYTE pubId, int32_t DocumentValues::*value,
              const char16_t* const (&texts)[N]) {
    OPTITEM& it = Add(level, tree.heap_.Copy(name), {ItemKind::Value, -1, value}, nullptr, 0);
    // Asks the sheet to report changes of this item through its callback.
    it.Flags |= OPTIF_CALLBACK;
    it.DMPubID = pubId;
    it.pOptType = Type(TVOT_LISTBOX, N);
    for (size_t i = 0; i < N; ++i) it.pOptType->pOptParam[i].pData = tree.heap_.Copy(texts[i]);
    // The stored value is a position in the text list, not the number shown: with pagesPerSheet at
    // 2 the list shows "4". Reordering a text list therefore changes the meaning of saved values.
    it.Sel = tree.settings_.Values().*value;
  }

  OPTITEM& Number(BYTE level, const char16_t* name, BYTE pubId, int32_t DocumentValues::*value, const char16_t* unit,
                  LONG low, LONG high) {
    OPTITEM& it = Add(level, tree.heap_.Copy(name), {ItemKind::Value, -1, value}, nullptr, 0);
    it.Flags |= OPTIF_CALLBACK;
    it.DMPubID = pubId;
    // An up-down control takes exactly two parameters: the first holds the unit text, the second
    // the limits, low in IconID and high in lParam. TakeItem reads the limits back from there.
    it.pOptType = Type(TVOT_UDARROW, 2);
    it.pOptType->pOptParam[0].pData = tree.heap_.Copy(unit);
    it.pOptType->pOptParam[1].IconID = static_cast<ULONG_PTR>(low);
    it.pOptType->pOptParam[1].lParam = high;
    // Sel is the number itself here, unlike in the list items, where it is a position.
    it.Sel = tree.settings_.Values().*value;
    return it;
  }

  void FeatureItem(BYTE level, int fi) {
    const Feature& f = desc.features[static_cast<size_t>(fi)];
    OPTITEM& it = Add(level, Name(f.name), {ItemKind::Feature, fi}, f.keyword.c_str(), static_cast<ULONG_PTR>(fi));
    it.Flags |= OPTIF_CALLBACK;
    it.DMPubID = f.dmPubId;
    it.HelpIndex = f.helpIndex;
    // Options are added in description order, so Sel and the feature's option index are the same
    // number and need no translation.
    it.pOptType = Type(TVOT_LISTBOX, f.options.size());
    for (size_t o = 0; o < f.options.size(); ++o) it.pOptType->pOptParam[o].pData = Name(f.options[o].name);
    it.Sel = tree.settings_.Get(fi);
  }

  // The public items first, in the order the sheet groups them (paper and output, graphics,
  // document options); the common interface gives them their group headers. Then the core
  // driver's own advanced items, which have no public id, and the other features of the
  // description under "Printer Features" in file order.
  void Document(const TreeOptions& options) {
    // A concealed feature is treated like a missing one, so neither gets an item.
    auto feature = [&](const char* keyword) {
      int fi = desc.FindFeature(keyword);
      return (fi >= 0 && !desc.features[static_cast<size_t>(fi)].concealed) ? fi : -1;
    };
    using V = DocumentValues;
    if (int fi = feature("PaperSize"); fi >= 0) FeatureItem(1, fi);
    OPTITEM& copies = Number(1, u"Copy Count", DMPUB_COPIES_COLLATE, &V::copies, u"", 1, desc.maxCopies);
    if (tree.collateFeature_ >= 0) {
      // Collation appears as a check box on the copies item and not as an item of its own, which
      // is why the feature loop below skips it. The index test must come first, since CollateOn
      // uses collateFeature_ without checking it.
      auto* ecb = tree.heap_.New<EXTCHKBOX>();
      ecb->cbSize = sizeof(EXTCHKBOX);
      ecb->pTitle = tree.heap_.Copy(u"Collated");
      ecb->pCheckedName = tree.heap_.Copy(u"Collated");
      copies.pExtChkBox = ecb;
      if (tree.CollateOn()) copies.Flags |= OPTIF_ECB_CHECKED;
    }
    for (const char* k : {"InputBin", "MediaType", "OutputBin"})
      if (int fi = feature(k); fi >= 0) FeatureItem(1, fi);

    if (int fi = feature("Resolution"); fi >= 0) FeatureItem(1, fi);
    // The index is kept because the colour management and halftoning items further down appear
    // only when a visible colour mode exists.
    int color = feature("ColorMode");
    if (color >= 0) FeatureItem(1, color);
    Number(1, u"Scaling", DMPUB_SCALE, &V::scale, u"%", kScaleMin, kScaleMax);
    Choice(1, u"TrueType Font", DMPUB_TTOPTION, &V::trueType, kTrueType);
    if (color >= 0) {
      Choice(1, u"Image Color Management", DMPUB_ICMMETHOD, &V::icmMethod, kIcmMethod);
      Choice(1, u"ICM Intent", DMPUB_ICMINTENT, &V::icmIntent, kIcmIntent);
    }

    if (int fi = feature("Orientation"); fi >= 0) FeatureItem(1, fi);
    if (int fi = feature("Duplex"); fi >= 0) FeatureItem(1, fi);
    Choice(1, u"Pages per Sheet", DMPUB_NUP, &V::pagesPerSheet, kPagesPerSheet);
    Choice(1, u"Page Order", DMPUB_PAGEORDER, &V::pageOrder, kPageOrder);

    if (options.hostProcessing) Choice(1, u"Advanced Printing Features", 0, &V::advancedPrinting, kEnabled);
    if (color >= 0) Choice(1, u"Halftoning", 0, &V::halftoning, kHalftoning);
    Choice(1, u"Print Optimizations", 0, &V::printOptimizations, kEnabled);
    Header(1, u"Printer Features");
    for (size_t fi = 0; fi < desc.features.size(); ++fi) {
      // A feature with a public id is left out here even if no line above gave it an item; printer
      // features belong to the device tree.
      const Feature& f = desc.features[fi];
      if (f.concealed || f.IsPrinterSticky() || f.dmPubId != 0 || static_cast<int>(fi) == tree.collateFeature_)
        continue;
      FeatureItem(2, static_cast<int>(fi));
    }
  }

  // The forms of each tray (every bin that has a name of its own), then the printer's
  // installable options and other printer features in file order.
  void Device() {
    int bins = desc.FindFeature("InputBin");
    int paper = desc.FindFeature("PaperSize");
    if (bins >= 0 && paper >= 0) {
      Header(1, u"Form To Tray Assignment");
      const Feature& b = desc.features[static_cast<size_t>(bins)];
      const Feature& p = desc.features[static_cast<size_t>(paper)];
      for (size_t o = 0; o < b.options.size(); ++o) {
        // Skipping a bin does not renumber the rest: o stays the bin's option index. If bin 0 has
        // a resource name and bin 1 a text, the first tray item carries 1 and reads
        // TrayForms()[1].
        if (b.options[o].name.IsResource()) continue;
        // For a tray the feature field of ItemInfo holds the bin's option index, not a feature
        // index, so test the kind before using it.
        OPTITEM& it = Add(2, Name(b.options[o].name), {ItemKind::Tray, static_cast<int>(o)}, nullptr, 0);
        it.Flags |= OPTIF_CALLBACK;
        it.pOptType = Type(TVOT_COMBOBOX, p.options.size());
        for (size_t k = 0; k < p.options.size(); ++k) it.pOptType->pOptParam[k].pData = Name(p.options[k].name);
        // The tray's form is an index into the paper sizes, matching the order in which they were
        // just listed.
        it.Sel = tree.settings_.TrayForms()[o];
      }
    }
    Header(1, u"Installable Options");
    for (size_t fi = 0; fi < desc.features.size(); ++fi) {
      const Feature& f = desc.features[fi];
      if (!f.concealed && f.IsPrinterSticky()) FeatureItem(2, static_cast<int>(fi));
    }
    if (!desc.fontFormat.empty()) {
      // Its button hands the printer's soft fonts to the plug-in's font installer.
      OPTITEM& it = Add(1, tree.heap_.Copy(u"Soft Fonts"), {ItemKind::SoftFonts}, nullptr, 0);
      it.Flags |= OPTIF_CALLBACK;
      it.pOptType = Type(TVOT_PUSHBUTTON, 1);
      it.pOptType->pOptParam[0].Style = PUSHBUTTON_TYPE_CALLBACK;
      it.pOptType->pOptParam[0].pData = tree.heap_.Copy(u"Install...");
    }
  }
};

OptionTree::OptionTree(std::shared_ptr<CoreDriver> driver, TreeKind kind, const TreeOptions& options,
                       const Settings& selections)
    : driver_(std::move(driver)), kind_(kind), settings_(selections) {
  const PrinterDescription& desc = driver_->description();
  // Must be set before the builder runs, because Document reads it to place the check box and to
  // skip the feature.
  collateFeature_ = desc.FindFeature("Collate");
  Builder b(*this);
  if (kind_ == TreeKind::Document)
    b.Document(options);
  else
    b.Device();
  driverCount_ = static_cast<DWORD>(b.items.size());
  items_ = heap_.New<OPTITEM>(b.items.size());
  // A plain byte copy is enough: the texts, option types and user data the items point to are on
  // the tree's heap and outlive the builder.
  std::memcpy(static_cast<void*>(items_), b.items.data(), b.items.size() * sizeof(OPTITEM));

  param_.cbSize = sizeof(OEMCUIPPARAM);
  param_.poemuiobj = uiObject();
  param_.hPrinter = options.printer;
  param_.pPrinterName = options.printerName.empty() ? nullptr : heap_.Copy(options.printerName);
  param_.hModule = options.pluginModule;
  param_.hOEMHeap = heap_.handle();
  param_.pPublicDM = options.publicDevmode;
  param_.pOEMDM = options.pluginDevmode;
  param_.dwFlags = options.flags;
  param_.pDrvOptItems = items_;
  param_.cDrvOptItems = driverCount_;
  // Runs while built_ is still false, so the first marks do not flag items as changed before the
  // sheet has shown them.
  RemarkConstraints();
  built_ = true;
  // Attached last, so the driver gets a pointer to a fully built tree; the destructor takes it
  // back.
  driver_->Attach(this);
}

OptionTree::~OptionTree() { driver_->Detach(this); }

// Compares addresses as integers, since the pointer may come from outside the array. Null, a
// pointer into the middle of an item and a plug-in item all give -1: with 10 driver items, the
// address of item 10 is the plug-in's first and is refused.
int OptionTree::IndexOf(const void* item) const {
  auto p = reinterpret_cast<uintptr_t>(item);
  auto base = reinterpret_cast<uintptr_t>(items_);
  if (items_ == nullptr || p < base) return -1;
  uintptr_t offset = p - base;
  if (offset % sizeof(OPTITEM) != 0 || offset / sizeof(OPTITEM) >= driverCount_) return -1;
  return static_cast<int>(offset / sizeof(OPTITEM));
}

// Returns null when the feature has no item in this tree, for instance because it is concealed or
// belongs to the other kind.
POPTITEM OptionTree::FindItem(std::string_view keyword) {
  const PrinterDescription& desc = driver_->description();
  for (DWORD i = 0; i < driverCount_; ++i)
    if (info_[i].kind == ItemKind::Feature &&
        KeywordEquals(desc.features[static_cast<size_t>(info_[i].feature)].keyword, keyword))
      return &items_[i];
  return nullptr;
}

POPTITEM OptionTree::SoftFontsItem() {
  for (DWORD i = 0; i < driverCount_; ++i)
    if (info_[i].kind == ItemKind::SoftFonts) return &items_[i];
  return nullptr;
}

// The first match wins. Items without a public id hold 0, so searching for 0 finds the first of
// those, which may be a header.
POPTITEM OptionTree::FindItemByPubId(BYTE dmPubId) {
  for (DWORD i = 0; i < driverCount_; ++i)
    if (items_[i].DMPubID == dmPubId) return &items_[i];
  return nullptr;
}

// Recomputes every mark from the current settings, so it can be called after any change and does
// not depend on earlier marks. Value items and the soft font button never get one.
void OptionTree::RemarkConstraints() {
  const PrinterDescription& desc = driver_->description();
  const ConstraintIndex& ci = driver_->constraints();
  // The device settings are the printer's facts: only printer features constrain them.
  Scope by = kind_ == TreeKind::Device ? Scope::Printer : Scope::All;
  int bins = desc.FindFeature("InputBin");
  int paper = desc.FindFeature("PaperSize");
  for (DWORD i = 0; i < driverCount_; ++i) {
    OPTITEM& it = items_[i];
    const ItemInfo& info = info_[i];
    if (it.pOptType == nullptr) continue;
    // Options are marked whether selected or not, but the item itself only when its selected
    // option is marked. With Sel at 2, a mark on option 3 alone leaves the item without its icon.
    bool currentMarked = false;
    bool changed = false;
    for (WORD o = 0; o < it.pOptType->Count; ++o) {
      bool marked = false;
      if (info.kind == ItemKind::Feature)
        marked = ci.IsConstrained(settings_.Selected(), {info.feature, o}, by);
      else if (info.kind == ItemKind::Tray)
        marked = ci.Excludes({paper, o}, {bins, info.feature});
      OPTPARAM& op = it.pOptType->pOptParam[o];
      BYTE flags = static_cast<BYTE>(marked ? (op.Flags | OPTPF_OVERLAY_WARNING_ICON)
                                            : (op.Flags & ~OPTPF_OVERLAY_WARNING_ICON));
      if (flags != op.Flags) changed = true;
      op.Flags = flags;
      if (marked && it.Sel == o) currentMarked = true;
    }
    DWORD flags = currentMarked ? (it.Flags | OPTIF_OVERLAY_WARNING_ICON) : (it.Flags & ~OPTIF_OVERLAY_WARNING_ICON);
    if (flags != it.Flags) changed = true;
    // The sheet redraws the items whose marks changed.
    if (changed && built_) flags |= OPTIF_CHANGED;
    // The changed flag is only ever added here, so one set earlier by SyncItemsFromSettings
    // survives.
    it.Flags = flags;
  }
}

// Requires collateFeature_ to be a valid index; callers first test it or the presence of the check
// box, which exists only when the feature does.
bool OptionTree::CollateOn() const {
  const Feature& c = driver_->description().features[static_cast<size_t>(collateFeature_)];
  return IsOnKeyword(c.options[static_cast<size_t>(settings_.Get(collateFeature_))].keyword);
}

// Carries values the other way from TakeItem, from settings to items, and flags just the items
// that differ so that the sheet redraws those.
void OptionTree::SyncItemsFromSettings() {
  for (DWORD i = 0; i < driverCount_; ++i) {
    OPTITEM& it = items_[i];
    const ItemInfo& info = info_[i];
    LONG sel = it.Sel;
    switch (info.kind) {
      case ItemKind::Feature:
        sel = settings_.Get(info.feature);
        break;
      case ItemKind::Value:
        sel = settings_.Values().*info.value;
        // The copies item shows two settings at once, so its check box is compared separately from
        // its number.
        if (info.value == &DocumentValues::copies && it.pExtChkBox != nullptr) {
          DWORD flags = CollateOn() ? (it.Flags | OPTIF_ECB_CHECKED) : (it.Flags & ~OPTIF_ECB_CHECKED);
          if (flags != it.Flags) it.Flags = flags | OPTIF_CHANGED;
        }
        break;
      case ItemKind::Tray:
        sel = settings_.TrayForms()[static_cast<size_t>(info.feature)];
        break;
      case ItemKind::Header:
      case ItemKind::SoftFonts:
        break;
    }
    if (sel != it.Sel) {
      it.Sel = sel;
      it.Flags |= OPTIF_CHANGED;
    }
  }
  RemarkConstraints();
}

// Answers from this tree's working copy, so choices not yet committed are already visible to the
// caller.
BOOL OptionTree::GetDriverSetting(PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD optionsReturned) {
  return AnswerDriverSetting(driver_->description(), settings_, feature, output, size, needed, optionsReturned);
}

// Takes a driver item's selection into the settings; false when it is out of the item's range.
bool OptionTree::TakeItem(int index, LONG sel) {
  const ItemInfo& info = info_[static_cast<size_t>(index)];
  OPTITEM& it = items_[index];
  switch (info.kind) {
    case ItemKind::Header:
    case ItemKind::SoftFonts:
      return true;
    case ItemKind::Feature:
      return settings_.Set(info.feature, sel);
    case ItemKind::Tray:
      // Checked here because the value is stored directly and later serves as an index into the
      // paper sizes.
      if (sel < 0 || sel >= static_cast<LONG>(it.pOptType->Count)) return false;
      settings_.TrayForms()[static_cast<size_t>(info.feature)] = sel;
      return true;
    case ItemKind::Value:
      break;
  }
  if (it.pOptType->Type == TVOT_UDARROW) {
    // Numbers beyond the item's range are held to it, as the sheet's up-down control does.
    sel = std::clamp<LONG>(sel, static_cast<LONG>(it.pOptType->pOptParam[1].IconID),
                           static_cast<LONG>(it.pOptType->pOptParam[1].lParam));
    // The held number goes back into the item too, so display and setting agree. With a range of 1
    // to 99, an entry of 150 becomes 99 in both and is accepted.
    it.Sel = sel;
  } else if (sel < 0 || sel >= static_cast<LONG>(it.pOptType->Count)) {
    return false;
  }
  settings_.Values().*info.value = sel;
  if (info.value == &DocumentValues::copies && it.pExtChkBox != nullptr) {
    const Feature& c = driver_->description().features[static_cast<size_t>(collateFeature_)];
    bool wantOn = (it.Flags & OPTIF_ECB_CHECKED) != 0;
    // The feature is touched only when its on/off state really differs, and then takes the first
    // option with the wanted state. If there is none, the selection stays as it was.
    if (CollateOn() != wantOn)
      for (size_t o = 0; o < c.options.size(); ++o)
        if (IsOnKeyword(c.options[o].keyword) == wantOn) {
          settings_.Set(collateFeature_, static_cast<int>(o));
          break;
        }
  }
  return true;
}

// Serves a plug-in that has changed a driver item and wants it taken over. Each call is recorded,
// refused ones included, with the state found on entry.
BOOL OptionTree::UpdateUISetting(PVOID optItem, DWORD previousSelection, DWORD mode) {
  Notification n;
  n.tree = kind_;
  n.previous = previousSelection;
  n.mode = mode;
  int index = IndexOf(optItem);
  n.item = index;
  if (optItem != nullptr) {
    const OPTITEM* it = static_cast<const OPTITEM*>(optItem);
    // Read before TakeItem may clamp the number, so the record keeps what was asked for and not
    // what was stored.
    n.selection = it->Sel;
    n.itemFlags = it->Flags;
    // An up-down control's Sel is a number and not an option index, so it must not be used to look
    // up option flags.
    if (it->pOptType != nullptr && it->pOptType->Type != TVOT_UDARROW && it->Sel >= 0 &&
        it->Sel < static_cast<LONG>(it->pOptType->Count))
      n.optionFlags = it->pOptType->pOptParam[it->Sel].Flags;
  }
  if (index >= 0 && info_[static_cast<size_t>(index)].kind == ItemKind::Feature)
    n.feature = driver_->description().features[static_cast<size_t>(info_[static_cast<size_t>(index)].feature)].keyword;

  // The order matters: the index and mode tests come first, so a call with a foreign item or
  // another mode leaves the settings untouched.
  bool ok = index >= 0 && (mode == OEMCUIP_DOCPROP || mode == OEMCUIP_PRNPROP) && TakeItem(index, n.selection);
  if (ok) {
    RemarkConstraints();
  } else {
    // A refused item goes on showing what is in effect.
    if (index >= 0) SyncItemsFromSettings();
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  n.accepted = ok;
  driver_->Record(std::move(n));
  return ok ? TRUE : FALSE;
}

// Calls the plug-in twice: first with a null item pointer to learn how many items it adds, then
// with room for it to fill them in.
HRESULT OptionTree::AddPluginItems(const CommonUIPropFn& commonUIProp) {
  // The enumerator's value is passed to the plug-in as the mode, so TreeKind must keep the numeric
  // values of the sheet modes.
  DWORD mode = static_cast<DWORD>(kind_);
  param_.pOEMOptItems = nullptr;
  param_.cOEMOptItems = 0;
  HRESULT hr = commonUIProp(mode, &param_);
  // The total must fit the 16-bit item count in the callback parameters: with 40 driver items, at
  // most 65495 more are taken.
  DWORD count = param_.cOEMOptItems;
  // A plug-in that adds no items is called the second time all the same: that call is
  // where it sets up the tree and installs its callback.
  if (FAILED(hr) || count > 0xFFFF - driverCount_) {
    param_.pOEMOptItems = nullptr;
    param_.cOEMOptItems = 0;
    return hr;
  }
  // The plug-in's items follow the driver's in one array, as the sheet shows them; with no
  // items of its own the plug-in's part is empty, at the array's end.
  POPTITEM all = heap_.New<OPTITEM>(driverCount_ + count + 1);
  // The driver items move to a new array here, so item pointers obtained earlier must be looked up
  // again. Their indexes do not change, and info_ stays valid.
  std::memcpy(static_cast<void*>(all), items_, driverCount_ * sizeof(OPTITEM));
  items_ = all;
  param_.pDrvOptItems = items_;
  param_.pOEMOptItems = items_ + driverCount_;
  hr = commonUIProp(mode, &param_);
  if (FAILED(hr)) {
    // After a failed second call the tree goes on with the driver's items alone, already in the
    // new array.
    param_.pOEMOptItems = nullptr;
    param_.cOEMOptItems = 0;
  }
  return hr;
}

// Without an installed callback this reports that no action is needed. Otherwise the plug-in sees
// the whole array, its own items included, with the current one singled out.
LONG OptionTree::CallPluginCallback(WORD reason, POPTITEM item, LONG oldSel) {
  if (param_.OEMCUIPCallback == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM cb{};
  cb.cbSize = sizeof(CPSUICBPARAM);
  cb.Reason = reason;
  cb.pOptItem = items_;
  cb.cOptItem = static_cast<WORD>(driverCount_ + param_.cOEMOptItems);
  cb.pCurItem = item;
  cb.OldSel = oldSel;
  return param_.OEMCUIPCallback(&cb, &param_);
}

// False has two meanings: the item is not the driver's and nothing was touched, or its selection
// was refused and the items were reset to the settings in effect.
bool OptionTree::TakeSheetChange(POPTITEM item) {
  int index = IndexOf(item);
  if (index < 0) return false;
  if (TakeItem(index, item->Sel)) {
    RemarkConstraints();
    return true;
  }
  SyncItemsFromSettings();
  return false;
}

void OptionTree::Commit() {
  // Copies only the scope this tree edits, so the driver's other settings keep their values.
  driver_->settings().CopyScope(settings_, EditScope());
  // Comes after the copy, so the driver reacts to the new printer settings and not the old ones.
  if (kind_ == TreeKind::Device) driver_->PrinterSettingsChanged();
}

}  // namespace kv::printcore
