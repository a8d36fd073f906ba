/*
 * Answers which options conflict with the current selections, and moves selections until the
 * conflicts are gone. The constructor turns the description's constraint list into lookups by
 * feature and option. WhyConstrained reads these lookups together with a vector of selections, and
 * both IsConstrained and AnyConflict rest on it, so one rule decides what a conflict is. Resolve
 * builds on the same tests and changes the settings it is given. The index keeps a pointer to the
 * description, which must outlive it.
 */
#include "printcore/constraints.h"

#include <algorithm>

namespace kv::printcore {

ConstraintIndex::ConstraintIndex(const PrinterDescription& desc) : desc_(&desc) {
  partners_.resize(desc.features.size());
  combos_.resize(desc.features.size());
  for (size_t f = 0; f < desc.features.size(); ++f) {
    partners_[f].resize(desc.features[f].options.size());
    combos_[f].resize(desc.features[f].options.size());
  }
  // Each pair is entered on both sides, so a conflict is found whichever of its two options is
  // asked about.
  for (const auto& [a, b] : desc.constraints) {
    partners_[static_cast<size_t>(a.feature)][static_cast<size_t>(a.option)].push_back(b);
    partners_[static_cast<size_t>(b.feature)][static_cast<size_t>(b.option)].push_back(a);
  }
  // Every member option records the position of its combination, and the members themselves stay
  // in the description.
  for (size_t c = 0; c < desc.combinations.size(); ++c)
    for (const OptionRef& m : desc.combinations[c].members)
      combos_[static_cast<size_t>(m.feature)][static_cast<size_t>(m.option)].push_back(c);
}

std::vector<OptionRef> ConstraintIndex::WhyConstrained(const std::vector<int>& selected, OptionRef option,
                                                       Scope by) const {
  std::vector<OptionRef> why;
  if (option.feature < 0 || static_cast<size_t>(option.feature) >= partners_.size()) return why;
  const auto& perOption = partners_[static_cast<size_t>(option.feature)];
  if (option.option < 0 || static_cast<size_t>(option.option) >= perOption.size()) return why;
  // Another option of the same feature never counts, because choosing the option asked about would
  // replace it. This lets callers test options that are not selected at present.
  auto counts = [&](const OptionRef& r) {
    return r.feature != option.feature && InScope(desc_->features[static_cast<size_t>(r.feature)], by) &&
           selected[static_cast<size_t>(r.feature)] == r.option;
  };
  auto add = [&](const OptionRef& r) {
    if (std::find(why.begin(), why.end(), r) == why.end()) why.push_back(r);
  };
  for (const OptionRef& p : perOption[static_cast<size_t>(option.option)])
    if (counts(p)) add(p);
  for (size_t c : combos_[static_cast<size_t>(option.feature)][static_cast<size_t>(option.option)]) {
    const auto& members = desc_->combinations[c].members;
    // A combination conflicts only when all its other members are selected. For members A, B and
    // C, asking about A reports B and C if both are selected, and nothing if only B is.
    bool all = true;
    for (const OptionRef& m : members)
      if (!(m == option) && !counts(m)) all = false;
    if (!all) continue;
    for (const OptionRef& m : members)
      if (!(m == option)) add(m);
  }
  // Sorting by feature and option makes the answer independent of the order in which the
  // description lists its constraints.
  std::sort(why.begin(), why.end(), [](const OptionRef& a, const OptionRef& b) {
    return a.feature != b.feature ? a.feature < b.feature : a.option < b.option;
  });
  return why;
}

bool ConstraintIndex::IsConstrained(const std::vector<int>& selected, OptionRef option, Scope by) const {
  return !WhyConstrained(selected, option, by).empty();
}

// Looks only at direct pairs, whatever is selected. Combinations are not considered, as they
// depend on more than two options.
bool ConstraintIndex::Excludes(OptionRef a, OptionRef b) const {
  if (a.feature < 0 || static_cast<size_t>(a.feature) >= partners_.size()) return false;
  const auto& perOption = partners_[static_cast<size_t>(a.feature)];
  if (a.option < 0 || static_cast<size_t>(a.option) >= perOption.size()) return false;
  const auto& p = perOption[static_cast<size_t>(a.option)];
  return std::find(p.begin(), p.end(), b) != p.end();
}

bool ConstraintIndex::AnyConflict(const std::vector<int>& selected, Scope by) const {
  // The scope applies twice: to the features tested and to the selections that may conflict with
  // them.
  for (size_t f = 0; f < selected.size(); ++f)
    if (InScope(desc_->features[f], by) && IsConstrained(selected, {static_cast<int>(f), selected[f]}, by))
      return true;
  return false;
}

ConstraintIndex::Outcome ConstraintIndex::Resolve(Settings& settings, const std::vector<int>& fixed,
                                                  Scope editable, Scope by) const {
  if (!AnyConflict(settings.Selected(), by)) return Outcome::NoConflict;
  std::vector<int> order;
  for (size_t f = 0; f < desc_->features.size(); ++f) {
    int fi = static_cast<int>(f);
    if (InScope(desc_->features[f], editable) && std::find(fixed.begin(), fixed.end(), fi) == fixed.end())
      order.push_back(fi);
  }
  // The feature of lowest priority yields first; among equals, the one defined last.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int pa = desc_->features[static_cast<size_t>(a)].conflictPriority;
    int pb = desc_->features[static_cast<size_t>(b)].conflictPriority;
    // A larger number means a lower priority. Features 0, 1 and 2 with priorities 1, 5 and 5 are
    // tried in the order 2, 1, 0.
    if (pa != pb) return pa > pb;
    return a > b;
  });
  // Moving one feature can free or block another, so the pass is repeated. The round limit ends
  // selections that keep pushing each other around, and a round without a change ends the search
  // early.
  for (size_t round = 0; round <= order.size(); ++round) {
    bool changed = false;
    for (int f : order) {
      const std::vector<int>& sel = settings.Selected();
      if (!IsConstrained(sel, {f, sel[static_cast<size_t>(f)]}, by)) continue;
      const Feature& feat = desc_->features[static_cast<size_t>(f)];
      // The default is tried first, then the other options in description order. If all are
      // constrained the feature keeps its selection, and a later feature may still yield.
      std::vector<int> candidates{feat.defaultOption};
      for (int o = 0; o < static_cast<int>(feat.options.size()); ++o)
        if (o != feat.defaultOption) candidates.push_back(o);
      for (int o : candidates) {
        if (!IsConstrained(sel, {f, o}, by)) {
          settings.Set(f, o);
          changed = true;
          break;
        }
      }
    }
    if (!AnyConflict(settings.Selected(), by)) return Outcome::Resolved;
    if (!changed) break;
  }
  // Changes made on the way are kept, so the settings may differ from those passed in even when a
  // conflict remains.
  return Outcome::Remained;
}

}  // namespace kv::printcore
