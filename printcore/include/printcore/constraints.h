// Constraint evaluation over the current selections: which options conflict with what is
// selected, why, and how conflicts are resolved when options are set.
#pragma once

#include <vector>

#include "printcore/description.h"
#include "printcore/settings.h"

namespace kv::printcore {

class ConstraintIndex {
 public:
  explicit ConstraintIndex(const PrinterDescription& desc);

  // The selected options that exclude `option` (a pair constraint with it, or the other
  // members of an invalid combination that are all selected), each once, in description
  // order. Only selections of
  // features within `by` count; the option's own feature never does.
  std::vector<OptionRef> WhyConstrained(const std::vector<int>& selected, OptionRef option,
                                        Scope by = Scope::All) const;
  bool IsConstrained(const std::vector<int>& selected, OptionRef option, Scope by = Scope::All) const;

  // True when a and b form a pair constraint.
  bool Excludes(OptionRef a, OptionRef b) const;

  enum class Outcome { NoConflict, Resolved, Remained };
  // After options of the `fixed` features were set: changes the selected options of the
  // other features of `editable` that are constrained, each to its first unconstrained
  // option (the default first), lowest priority first (highest *ConflictPriority), until
  // none is constrained or nothing more can be changed.
  // Only selections of features within `by` constrain, as for WhyConstrained.
  Outcome Resolve(Settings& settings, const std::vector<int>& fixed, Scope editable, Scope by = Scope::All) const;
  // Whether the selected option of any feature within `by` is constrained.
  bool AnyConflict(const std::vector<int>& selected, Scope by = Scope::All) const;

 private:
  const PrinterDescription* desc_;
  // Per feature, per option: partners of pair constraints, and indexes of combinations.
  std::vector<std::vector<std::vector<OptionRef>>> partners_;
  std::vector<std::vector<std::vector<size_t>>> combos_;
};

}  // namespace kv::printcore
