#include "printcore/settings.h"

namespace kv::printcore {

bool InScope(const Feature& f, Scope scope) {
  switch (scope) {
    case Scope::All:
      return true;
    case Scope::Printer:
      return f.IsPrinterSticky();
    case Scope::Document:
      return !f.IsPrinterSticky();
  }
  return false;
}

Settings::Settings(const PrinterDescription& desc) : desc_(&desc) {
  selected_.resize(desc.features.size());
  ResetToDefaults(Scope::All);
  int paper = desc.FindFeature("PaperSize");
  int bins = desc.FindFeature("InputBin");
  if (bins >= 0)
    trayForms_.assign(desc.features[static_cast<size_t>(bins)].options.size(),
                      paper >= 0 ? desc.features[static_cast<size_t>(paper)].defaultOption : 0);
}

bool Settings::Set(int feature, int option) {
  if (feature < 0 || static_cast<size_t>(feature) >= selected_.size()) return false;
  const Feature& f = desc_->features[static_cast<size_t>(feature)];
  if (option < 0 || static_cast<size_t>(option) >= f.options.size()) return false;
  selected_[static_cast<size_t>(feature)] = option;
  return true;
}

void Settings::ResetToDefaults(Scope scope) {
  for (size_t i = 0; i < selected_.size(); ++i)
    if (InScope(desc_->features[i], scope)) selected_[i] = desc_->features[i].defaultOption;
  if (scope != Scope::Printer) values_ = DocumentValues{};
}

void Settings::CopyScope(const Settings& from, Scope scope) {
  for (size_t i = 0; i < selected_.size(); ++i)
    if (InScope(desc_->features[i], scope)) selected_[i] = from.selected_[i];
  if (scope != Scope::Printer) values_ = from.values_;
  if (scope != Scope::Document) trayForms_ = from.trayForms_;
}

std::vector<uint16_t> Settings::Indices(Scope scope) const {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < selected_.size(); ++i)
    if (InScope(desc_->features[i], scope)) out.push_back(static_cast<uint16_t>(selected_[i]));
  return out;
}

bool Settings::SetIndices(Scope scope, const std::vector<uint16_t>& indices) {
  size_t count = 0;
  for (const Feature& f : desc_->features)
    if (InScope(f, scope)) ++count;
  if (indices.size() != count) return false;
  bool allValid = true;
  size_t k = 0;
  for (size_t i = 0; i < selected_.size(); ++i) {
    const Feature& f = desc_->features[i];
    if (!InScope(f, scope)) continue;
    uint16_t v = indices[k++];
    if (v < f.options.size()) {
      selected_[i] = v;
    } else {
      selected_[i] = f.defaultOption;
      allValid = false;
    }
  }
  return allValid;
}

std::vector<uint8_t> Settings::Encode(Scope scope) const {
  std::vector<uint16_t> idx = Indices(scope);
  std::vector<uint8_t> out;
  out.reserve(2 + idx.size() * 2);
  auto put = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  put(static_cast<uint16_t>(idx.size()));
  for (uint16_t v : idx) put(v);
  return out;
}

bool Settings::Decode(Scope scope, const uint8_t* data, size_t size) {
  if (data == nullptr || size < 2) return false;
  size_t count = static_cast<size_t>(data[0] | (data[1] << 8));
  if (size < 2 + count * 2) return false;
  std::vector<uint16_t> idx(count);
  for (size_t i = 0; i < count; ++i)
    idx[i] = static_cast<uint16_t>(data[2 + i * 2] | (data[3 + i * 2] << 8));
  return SetIndices(scope, idx);
}

}  // namespace kv::printcore
