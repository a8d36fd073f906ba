// DrawTextW and DrawTextExW: text laid out in a rectangle, line by line, with word
// breaks, tabs, ellipses, and the "&" that underlines the next character.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/lasterror.h"
#include "platform/wingdi.h"
#include "platform/wstr.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

struct LaidLine {
  std::u16string text;
  int underline = -1;  // the character the prefix marks, in text
};

struct Measure {
  HDC dc;
  int tab = 0;  // pixels between tab stops; 0 when tabs are not expanded
  // Tab stops count from the start of the string. With stops every 40 pixels, "ab" 15 pixels wide
  // moves the next run to (15 / 40 + 1) * 40 = 40, and a run ending exactly at 40 moves on to 80.
  int Width(const std::u16string& s) const {
    if (tab <= 0 || s.find(u'\t') == std::u16string::npos) {
      SIZE size{};
      GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
      return size.cx;
    }
    int x = 0;
    size_t start = 0;
    // The index runs one past the end so that the last run, which no tab follows, is measured by
    // the same code.
    for (size_t i = 0; i <= s.size(); ++i) {
      if (i < s.size() && s[i] != u'\t') continue;
      SIZE size{};
      GetTextExtentPoint32W(dc, s.c_str() + start, static_cast<int>(i - start), &size);
      x += size.cx;
      if (i < s.size()) x = (x / tab + 1) * tab;
      start = i + 1;
    }
    return x;
  }
};

// The text without its prefix marks: "&x" underlines x, "&&" is one "&".
LaidLine StripPrefix(const std::u16string& s, UINT format) {
  LaidLine out;
  if (format & DT_NOPREFIX) {
    out.text = s;
    return out;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    // "&File" gives "File" with underline 0, and "A && B" gives "A & B" with none. The first mark
    // wins; later ones are removed without effect, as is a lone "&" at the end. DT_HIDEPREFIX
    // removes the marks but records no underline.
    if (s[i] == u'&' && i + 1 < s.size()) {
      if (s[i + 1] != u'&' && out.underline < 0 && !(format & DT_HIDEPREFIX)) {
        out.underline = static_cast<int>(out.text.size());
      }
      out.text += s[++i];
      continue;
    }
    if (s[i] != u'&') out.text += s[i];
  }
  return out;
}

// Lines as the format breaks them.
std::vector<LaidLine> Lay(const std::u16string& text, UINT format, int width, const Measure& m) {
  std::vector<std::u16string> raw;
  // A single line is kept whole, carriage returns and line feeds included, so exactly one entry
  // results even for empty text. DrawTextExW relies on that when it takes the first line.
  if (format & DT_SINGLELINE) {
    raw.push_back(text);
  } else {
    std::u16string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' || text[i] == u'\n') {
        raw.push_back(cur);
        cur.clear();
        // A carriage return with a line feed after it is one break; either of them alone is also
        // one. Text ending in a break yields an empty last line, which counts towards the height.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        continue;
      }
      cur += text[i];
    }
    raw.push_back(cur);
  }
  std::vector<LaidLine> out;
  for (const std::u16string& r : raw) {
    LaidLine line = StripPrefix(r, format);
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || m.Width(line.text) <= width) {
      out.push_back(line);
      continue;
    }
    // Breaks at spaces; a word longer than the line stays whole (broken only for an
    // edit control).
    std::u16string rest = line.text;
    int underline = line.underline;
    while (!rest.empty()) {
      size_t fit = rest.size();
      while (fit > 0 && m.Width(rest.substr(0, fit)) > width) --fit;
      size_t cut = fit;
      if (fit < rest.size()) {
        // The search includes the character at fit itself, so a space just past the fitting part
        // counts. If five characters of "aa bb cc" fit, the space at 5 is found and "aa bb" stays
        // together. A space at position 0 is ignored, as it would give an empty piece.
        size_t space = rest.rfind(u' ', fit);
        if (space != std::u16string::npos && space > 0) {
          cut = space;
        } else if (!(format & DT_EDITCONTROL)) {
          size_t next = rest.find(u' ', fit);
          cut = next == std::u16string::npos ? rest.size() : next;
        }
        // At least one character is taken each time round, so the loop ends even when the width is
        // too small for any character.
        if (cut == 0) cut = std::max<size_t>(1, fit);
      }
      LaidLine piece;
      piece.text = rest.substr(0, cut);
      if (underline >= 0 && static_cast<size_t>(underline) < cut) piece.underline = underline;
      out.push_back(piece);
      size_t skip = cut;
      while (skip < rest.size() && rest[skip] == u' ') ++skip;
      // The underline's position follows the text that is left. In "aa bb cc" a mark at 6 becomes
      // 0 once "aa bb" and its space are gone; a mark already passed turns negative and matches no
      // later piece.
      if (underline >= 0) underline -= static_cast<int>(skip);
      rest = rest.substr(skip);
    }
  }
  return out;
}

// The line shortened with "..." to fit the width.
void Ellipsis(LaidLine& line, UINT format, int width, const Measure& m) {
  if (!(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) || m.Width(line.text) <= width) return;
  const std::u16string dots = u"...";
  if (format & DT_PATH_ELLIPSIS) {
    // Keeps the last path component, losing characters before it.
    const size_t slash = line.text.find_last_of(u"\\/");
    if (slash != std::u16string::npos) {
      // The tail starts with the slash and is never cut: "C:\dir\file.txt" may become
      // "C:\d...\file.txt". If even the dots and the tail are too wide, they are kept anyway. Text
      // without a slash is shortened at its end below.
      std::u16string head = line.text.substr(0, slash), tail = line.text.substr(slash);
      while (!head.empty() && m.Width(head + dots + tail) > width) head.pop_back();
      line.text = head + dots + tail;
      line.underline = -1;
      return;
    }
  }
  std::u16string head = line.text;
  while (!head.empty() && m.Width(head + dots) > width) {
    head.pop_back();
    // After the first character is dropped, the rest of that word goes too, so "open the file"
    // becomes "open the ..." with the space kept.
    if (format & DT_WORD_ELLIPSIS) {
      while (!head.empty() && head.back() != u' ') head.pop_back();
    }
  }
  line.text = head + dots;
  // A mark in the removed part must not end up under one of the dots.
  if (line.underline >= static_cast<int>(head.size())) line.underline = -1;
}

void DrawLine(HDC dc, const LaidLine& line, int x, int y, const Measure& m, const RECT* clip, const TEXTMETRICW& tm,
              UINT format) {
  const UINT options = clip ? ETO_CLIPPED : 0;
  // DT_PREFIXONLY skips the text, yet the underline below is still drawn.
  if (!(format & DT_PREFIXONLY)) {
    if (m.tab > 0 && line.text.find(u'\t') != std::u16string::npos) {
      size_t start = 0;
      int at = 0;
      for (size_t i = 0; i <= line.text.size(); ++i) {
        if (i < line.text.size() && line.text[i] != u'\t') continue;
        const std::u16string part = line.text.substr(start, i - start);
        ExtTextOutW(dc, x + at, y, options, clip, part.c_str(), static_cast<UINT>(part.size()), nullptr);
        // These steps must match Measure::Width, or the drawn runs would drift from the widths
        // used for breaking, alignment and the underline.
        at += m.Width(part);
        if (i < line.text.size()) at = (at / m.tab + 1) * m.tab;
        start = i + 1;
      }
    } else {
      ExtTextOutW(dc, x, y, options, clip, line.text.c_str(), static_cast<UINT>(line.text.size()), nullptr);
    }
  }
  if (line.underline >= 0 && line.underline < static_cast<int>(line.text.size())) {
    // The underline spans the difference between two prefix widths, so it covers the marked
    // character where it stands in the line, tabs included.
    const int from = x + m.Width(line.text.substr(0, line.underline));
    const int to = x + m.Width(line.text.substr(0, line.underline + 1));
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, from, y + tm.tmAscent + 1, nullptr);
    LineTo(dc, to, y + tm.tmAscent + 1);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

}  // namespace

}  // namespace kv::ui

using namespace kv::ui;

int DrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  if (!dc || !rect || (!text && count)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string all = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  Measure m{dc, 0};
  if (format & DT_EXPANDTABS) {
    const int chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
    // A positive iTabLength wins over the count in the format, and 8 is the default. With an
    // average character width of 7 pixels, 8 characters put the stops 56 pixels apart.
    m.tab = (params && params->iTabLength > 0 ? params->iTabLength : (chars ? chars : 8)) * tm.tmAveCharWidth;
    // With DT_TABSTOP, bits 8 to 15 hold the tab count, and the same bits are flags otherwise. A
    // count of 4 would read as DT_CALCRECT, so they are cleared before the flags are tested below.
    if (format & DT_TABSTOP) format &= 0xFFFF00FF;
  }
  RECT r = *rect;
  if (params) {
    r.left += params->iLeftMargin;
    r.right -= params->iRightMargin;
  }
  const int width = r.right - r.left;
  std::vector<LaidLine> lines = Lay(all, format, width, m);
  if (format & DT_SINGLELINE) Ellipsis(lines.front(), format, width, m);
  const int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int total = line_height * static_cast<int>(lines.size());
  if (params) params->uiLengthDrawn = static_cast<UINT>(all.size());
  // Measuring returns before anything is drawn. Only the right and bottom sides are rewritten; the
  // widest line plus both margins sets the width.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const LaidLine& l : lines) widest = std::max(widest, m.Width(l.text));
    rect->right = rect->left + widest + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rect->bottom = rect->top + total;
    return total;
  }
  int y = r.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      // A 14 pixel line in a rectangle 20 pixels high starts 3 pixels down. The result is then the
      // distance from the top to the bottom of the text, here 17, instead of the text height.
      y = r.top + (r.bottom - r.top - line_height) / 2;
    } else if (format & DT_BOTTOM) {
      y = r.bottom - line_height;
    }
  }
  // The text's own layout, whatever alignment the context holds.
  const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &r;
  for (const LaidLine& l : lines) {
    const int w = m.Width(l.text);
    int x = r.left;
    if (format & DT_CENTER) {
      x = r.left + (width - w) / 2;
    } else if (format & DT_RIGHT) {
      x = r.right - w;
    }
    DrawLine(dc, l, x, y, m, clip, tm, format);
    y += line_height;
  }
  SetTextAlign(dc, align);
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - r.top;
  return total;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  // Casting away const is harmless because DrawTextExW copies the text first and never writes
  // through the pointer.
  return DrawTextExW(dc, const_cast<LPWSTR>(text), count, rect, format, nullptr);
}
