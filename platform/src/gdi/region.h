// Regions as GDI keeps them: bands of rows, each with sorted, disjoint spans of columns,
// right and bottom edges exclusive. Clipping and region calls share this one form.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base.h"

namespace kv::gdi {

class Region {
 public:
  struct Band {
    int y0 = 0;
    int y1 = 0;
    std::vector<int> xs;  // pairs [x0, x1)
  };

  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);
  static Region FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
  // Rows from top, each a sorted list of disjoint [x0, x1) pairs.
  static Region FromRows(int top, const std::vector<std::vector<int>>& rows);
  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a without b), RGN_COPY (a).
  static Region Combine(const Region& a, const Region& b, int mode);

  bool Empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool IntersectsRect(const RECT& r) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& other) const;
  // The spans of row y, or null when the row is empty.
  const std::vector<int>* Row(int y) const;
  const std::vector<Band>& Bands() const { return bands_; }

 private:
  void Append(int y0, int y1, std::vector<int> xs);
  std::vector<Band> bands_;
};

// The pairs of a and b combined by mode, both sorted and disjoint.
std::vector<int> CombineSpans(const std::vector<int>& a, const std::vector<int>& b, int mode);

}  // namespace kv::gdi
