/*
 * Builds, combines and queries areas held as bands of identical rows. A combination walks both
 * inputs from top to bottom in steps over which neither changes, combines the column spans of each
 * step and appends the outcome, joining it to the band above when they match. Queries and
 * comparison depend on what this leaves behind: bands ascend without overlapping, none is empty,
 * and touching bands differ in their spans.
 */
#include "region.h"

#include <algorithm>
#include <climits>

#include "platform/wingdi.h"

namespace kv::gdi {

namespace {

// Decides for one stretch of columns, given whether it lies in a and in b. Modes not listed keep
// a.
bool In(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

// Lives as long as the program, so that SpansFrom can return a reference to it where a region has
// no band.
const std::vector<int> kNoSpans;

// The spans of a region over [y, ...) and the row where they stop being the same.
const std::vector<int>& SpansFrom(const std::vector<Region::Band>& bands, size_t& at, int y, int* next) {
  while (at < bands.size() && bands[at].y1 <= y) ++at;
  // The cursor at moves forward and is not reset, so y must not decrease from one call to the next
  // on the same cursor.
  if (at == bands.size()) {
    *next = INT_MAX;
    return kNoSpans;
  }
  // In a gap above the next band the row is empty until that band starts.
  if (bands[at].y0 > y) {
    *next = bands[at].y0;
    return kNoSpans;
  }
  *next = bands[at].y1;
  return bands[at].xs;
}

}  // namespace

// Cuts the columns at every edge of either list and tests each piece once. For {0, 10} and {5, 15}
// the pieces are 0..5, 5..10 and 10..15: XOR keeps the outer two, and OR joins all three into {0,
// 15}.
std::vector<int> CombineSpans(const std::vector<int>& a, const std::vector<int>& b, int mode) {
  std::vector<int> edges;
  edges.reserve(a.size() + b.size());
  edges.insert(edges.end(), a.begin(), a.end());
  edges.insert(edges.end(), b.begin(), b.end());
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<int> out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const int x = edges[i];
    while (ia < a.size() && a[ia + 1] <= x) ia += 2;
    while (ib < b.size() && b[ib + 1] <= x) ib += 2;
    const bool in_a = ia < a.size() && a[ia] <= x;
    const bool in_b = ib < b.size() && b[ib] <= x;
    if (!In(mode, in_a, in_b)) continue;
    // A piece that starts where the last span ended extends it, so the result holds no touching
    // spans.
    if (!out.empty() && out.back() == x) {
      out.back() = edges[i + 1];
    } else {
      out.push_back(x);
      out.push_back(edges[i + 1]);
    }
  }
  return out;
}

// Corners may come in any order. Equal edges give the empty region.
Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.bands_.push_back(Band{top, bottom, {left, right}});
  return r;
}

Region Region::FromRows(int top, const std::vector<std::vector<int>>& rows) {
  Region r;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = top + static_cast<int>(i);
    r.Append(y, y + 1, rows[i]);
  }
  return r;
}

// Skips empty rows and grows the last band when the new rows follow directly with the same spans.
// Calls must come in ascending y, since Row searches the bands by bisection.
void Region::Append(int y0, int y1, std::vector<int> xs) {
  if (xs.empty() || y0 >= y1) return;
  if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().xs == xs) {
    bands_.back().y1 = y1;
    return;
  }
  bands_.push_back(Band{y0, y1, std::move(xs)});
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  Region out;
  int y = INT_MAX;
  if (!a.bands_.empty()) y = a.bands_.front().y0;
  if (!b.bands_.empty()) y = std::min(y, b.bands_.front().y0);
  size_t ia = 0, ib = 0;
  // Rows 0..10 combined with rows 5..15 take the steps 0..5, 5..10 and 10..15. SpansFrom reports a
  // next row beyond y, so each round advances; INT_MAX from both means that no rows are left.
  while (y != INT_MAX) {
    int next_a = INT_MAX, next_b = INT_MAX;
    const std::vector<int>& sa = SpansFrom(a.bands_, ia, y, &next_a);
    const std::vector<int>& sb = SpansFrom(b.bands_, ib, y, &next_b);
    const int next = std::min(next_a, next_b);
    if (next == INT_MAX) break;
    out.Append(y, next, CombineSpans(sa, sb, mode));
    y = next;
  }
  return out;
}

int Region::Kind() const {
  if (bands_.empty()) return NULLREGION;
  return bands_.size() == 1 && bands_.front().xs.size() == 2 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  // Bands ascend, so the first and last give top and bottom, but left and right need a look at
  // each band.
  RECT r{INT_MAX, bands_.front().y0, INT_MIN, bands_.back().y1};
  for (const Band& b : bands_) {
    r.left = std::min(r.left, b.xs.front());
    r.right = std::max(r.right, b.xs.back());
  }
  return r;
}

const std::vector<int>* Region::Row(int y) const {
  // Finds the first band that ends below y; y may still lie in the gap above that band.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.y1; });
  if (it == bands_.end() || it->y0 > y) return nullptr;
  return &it->xs;
}

bool Region::Contains(int x, int y) const {
  const std::vector<int>* row = Row(y);
  if (!row) return false;
  for (size_t i = 0; i < row->size(); i += 2) {
    if (x >= (*row)[i] && x < (*row)[i + 1]) return true;
  }
  return false;
}

bool Region::IntersectsRect(const RECT& r) const {
  // A rectangle without area becomes an empty region and so meets nothing.
  return !Combine(*this, FromRect(r), RGN_AND).Empty();
}

void Region::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.y0 += dy;
    b.y1 += dy;
    for (int& x : b.xs) x += dx;
  }
}

// Comparing bands one by one is enough because Append joins equal neighbours: the same area is not
// split in two ways.
bool Region::operator==(const Region& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& a = bands_[i];
    const Band& b = other.bands_[i];
    if (a.y0 != b.y0 || a.y1 != b.y1 || a.xs != b.xs) return false;
  }
  return true;
}

}  // namespace kv::gdi
