/*
 * Turns the text of a printer description into a PrinterDescription in three stages. Tokenize cuts
 * a whole file into tokens, Reader collects features, options and references by keyword while
 * following includes, and Resolver turns the keywords into indexes. The stages are separate
 * because an entry may name a feature that is defined later or in another file. Places in the text
 * travel along with the raw data, so an error found while resolving still names its file and line.
 * Errors in the text are thrown as GpdError, and no partial description is returned.
 */
#include "printcore/gpd_parser.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <set>

#include "description_files.h"
#include "driver_files.h"
#include "narrow_text.h"
#include "platform/codepage.h"
#include "platform/compstui.h"

namespace kv::printcore {

GpdError::GpdError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + message),
      file_(std::move(file)),
      line_(line),
      message_(message) {}

namespace {

// ---------------------------------------------------------------------------------------
// Text: descriptions are 8-bit text in the code page that *CodePage names (1252 unless it
// says otherwise).
// ---------------------------------------------------------------------------------------
constexpr UINT kDefaultCodePage = 1252;

// Measures first and then converts. Empty input returns early because MultiByteToWideChar treats a
// length of 0 as an error, and a failed measurement gives an empty string.
std::u16string Widen(std::string_view s, UINT codePage) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// ---------------------------------------------------------------------------------------
// Tokens
// ---------------------------------------------------------------------------------------
enum class Tok { Keyword, Colon, Word, String, LParen, RParen, Comma, LBrace, RBrace, Macro, Newline, End };

// The text comes without its marks: a Keyword has no '*', a String no quotes and a Macro no '='.
// Lines count from 1.
struct Token {
  Tok kind;
  std::string text;
  int line;
};

// One file being read. Its tokens are referred to by Reader while it reads, so they must not
// change during that time.
struct Source {
  std::string name;  // file name for messages
  std::u16string dir;  // the folder its includes are looked up in, without a final separator
  std::vector<Token> tokens;
};

// The '.' keeps a reference such as PaperSize.A4 in one Word, and '-' does the same for a negative
// number.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '+';
}
// The '?' belongs to keywords such as Installable? and ConcealFromUI?, while '-', '.' and '+' end
// a keyword.
bool IsKeywordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '?';
}

// Walks the text once, line by line for messages. The result ends in a Newline and an End token,
// which lets the reader look at the current token without testing for the end of the vector.
std::vector<Token> Tokenize(const std::string& text, const std::string& name) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  size_t i = 0;
  auto newline = [&] {
    // A run of line ends gives a single Newline token, but the line number still goes up for each
    // of them.
    if (out.empty() || out.back().kind != Tok::Newline) out.push_back({Tok::Newline, "", line});
    ++line;
    lineStart = true;
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      newline();
      ++i;
      continue;
    }
    // Dropping '\r' makes CR LF files read like LF files, and '\x1a' is the end mark of old DOS
    // text files. lineStart is left alone, so a '+' after leading blanks still continues the line
    // before.
    if (c == '\r' || c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\x1a') {
      ++i;
      continue;
    }
    // Only a '+' that comes first on its line continues an entry; elsewhere it is part of a word.
    // Blank lines and comment lines add no second Newline, so a continuation may also follow
    // those.
    if (lineStart && c == '+') {
      // A continuation line carries on the entry of the line before.
      if (!out.empty() && out.back().kind == Tok::Newline) out.pop_back();
      lineStart = false;
      ++i;
      continue;
    }
    lineStart = false;
    if (c == '*') {
      // A comment runs from *% to the end of the line. The '\n' itself is left for the loop, which
      // counts the line and ends the entry.
      if (i + 1 < text.size() && text[i + 1] == '%') {
        while (i < text.size() && text[i] != '\n') ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < text.size() && IsKeywordChar(text[j])) ++j;
      if (j == i + 1) throw GpdError(name, line, "a keyword must follow '*'");
      out.push_back({Tok::Keyword, text.substr(i + 1, j - i - 1), line});
      i = j;
      continue;
    }
    if (c == '"') {
      // A string ends at the next quote and must end on its own line. There is no escape
      // character: a backslash is ordinary text, and the quotes are left out of the token.
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"' && text[j] != '\n') ++j;
      if (j >= text.size() || text[j] != '"') throw GpdError(name, line, "unterminated string");
      out.push_back({Tok::String, text.substr(i + 1, j - i - 1), line});
      i = j + 1;
      continue;
    }
    if (c == '=') {
      // A macro use is kept as a token of its own kind. The checks of the values that are read
      // refuse it, but it does no harm in an entry or block that is skipped.
      size_t j = i + 1;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      out.push_back({Tok::Macro, text.substr(i + 1, j - i - 1), line});
      i = j;
      continue;
    }
    // End serves here as the mark for "not a one-character token".
    Tok single = Tok::End;
    switch (c) {
      case ':':
        single = Tok::Colon;
        break;
      case '(':
        single = Tok::LParen;
        break;
      case ')':
        single = Tok::RParen;
        break;
      case ',':
        single = Tok::Comma;
        break;
      case '{':
        single = Tok::LBrace;
        break;
      case '}':
        single = Tok::RBrace;
        break;
      default:
        break;
    }
    if (single != Tok::End) {
      out.push_back({single, std::string(1, c), line});
      ++i;
      continue;
    }
    if (IsWordChar(c)) {
      size_t j = i;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      out.push_back({Tok::Word, text.substr(i, j - i), line});
      i = j;
      continue;
    }
    // This also applies to parts of the file the reader would skip, since the text is tokenized as
    // a whole before any entry is read.
    throw GpdError(name, line, std::string("unexpected character '") + c + "'");
  }
  // Closes a last line that has no line end of its own, so its value stops like the others. Empty
  // text gives just these two tokens.
  out.push_back({Tok::Newline, "", line});
  out.push_back({Tok::End, "", line});
  return out;
}

// ---------------------------------------------------------------------------------------
// What the reader collects before references are resolved.
// ---------------------------------------------------------------------------------------
struct Where {
  std::string file;
  int line = 0;
};

// A reference as written, by keyword. It becomes an OptionRef in the Resolver, when all features
// are known.
struct RawRef {
  std::string feature;
  std::string option;  // empty: the feature itself (installable combinations)
  Where where;
};

// The installable part that a feature and an option have in common. ReadInstallEntry fills it, and
// the Resolver makes a switch feature from it when installable is true.
struct Installability {
  bool installable = false;
  std::optional<DisplayName> name;
  std::vector<RawRef> installedConstraints;
  std::vector<RawRef> notInstalledConstraints;
  Where where;
};

// An option with what still has to be resolved. The Option inside is complete except for its id,
// which AssignOptionIds may supply, and its install switch.
struct RawOption {
  Option option;
  std::vector<RawRef> constraints;
  Installability install;
  Where where;
};

// Keywords compare without regard to ASCII case; a folded keyword is its key in an index.
std::string FoldKey(std::string_view keyword) {
  std::string k(keyword);
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return k;
}

struct RawFeature {
  Feature feature;
  std::set<std::string> optionKeys;  // folded, to find a second definition at once
  // Tells a feature that was given no name from one that has a name. The Resolver shows the
  // keyword for the former.
  bool hasName = false;
  // Kept as a keyword because *DefaultOption may stand before the option it names.
  std::string defaultOption;
  Where defaultWhere;
  std::vector<RawOption> options;
  Installability install;
  Where where;
};

// A set of settings that may not be chosen together. The installable flag decides whether members
// are looked up by Resolve or by ResolveInstallable.
struct RawCombination {
  std::vector<RawRef> members;
  bool installable = false;
  Where where;
};

// What Reader leaves for Resolver. Top-level values go straight into desc, whose features stay
// empty until the Resolver builds them.
struct RawDescription {
  PrinterDescription desc;
  std::vector<RawFeature> features;
  std::vector<RawCombination> combinations;
};

// ---------------------------------------------------------------------------------------
// The reader
// ---------------------------------------------------------------------------------------
class Reader {
 public:
  Reader(RawDescription& out, std::vector<FileRead>* read) : out_(out), read_(read) {}

  // Reads one tokenized file from its first token. It changes src_ and pos_ without putting them
  // back, so Include saves them around the call.
  void ReadSource(Source& src, int depth) {
    // The main file has depth 0, so eight levels of includes are read and a ninth is refused.
    if (depth > 8) throw GpdError(src.name, 1, "includes nested too deeply");
    src_ = &src;
    pos_ = 0;
    // Names are held in lower case, since the files are found without regard to case as well.
    stack_.push_back(Lower(src.name));
    ReadRoot(depth);
    stack_.pop_back();
  }

 private:
  RawDescription& out_;
  std::vector<FileRead>* read_;  // the files read, when the caller keeps them
  // Not owned: points to a Source on the stack of ParseText or of the Include call now running.
  Source* src_ = nullptr;
  size_t pos_ = 0;
  std::vector<std::string> stack_;  // the files being read, outermost first
  // Changes with *CodePage and applies to the strings read after it, in included files too and
  // after returning from them. Text already widened stays as it is.
  UINT codePage_ = kDefaultCodePage;
  std::set<std::string> featureKeys_;  // folded, to find a second definition at once

  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  // Neither Peek nor Next tests for the end of the vector. Callers must not move past the End
  // token, which is why the loops below stop at it.
  const Token& Peek() const { return src_->tokens[pos_]; }
  const Token& Next() { return src_->tokens[pos_++]; }
  [[noreturn]] void Fail(int line, const std::string& msg) const { throw GpdError(src_->name, line, msg); }
  Where Here(int line) const { return {src_->name, line}; }

  void SkipNewlines() {
    while (Peek().kind == Tok::Newline) ++pos_;
  }

  // The value of an entry: the tokens after the colon up to the end of the line, or up to a
  // brace or the next keyword on the same line.
  std::vector<Token> ReadValue() {
    std::vector<Token> v;
    while (true) {
      const Token& t = Peek();
      // The token that ends the value is not consumed: a brace is left for BlockFollows, and a
      // keyword for the next ReadEntry.
      if (t.kind == Tok::Newline || t.kind == Tok::End || t.kind == Tok::LBrace || t.kind == Tok::RBrace ||
          t.kind == Tok::Keyword)
        break;
      v.push_back(Next());
    }
    return v;
  }

  // True when a construct's block follows (the brace may stand on a later line).
  bool BlockFollows() {
    // Looks ahead over line ends. If a brace is found it is consumed and the caller is inside the
    // block; otherwise the position goes back to where it was.
    size_t save = pos_;
    SkipNewlines();
    if (Peek().kind == Tok::LBrace) {
      ++pos_;
      return true;
    }
    pos_ = save;
    return false;
  }

  // Called with the opening brace already consumed, hence the depth of 1, and returns behind the
  // matching one. Braces inside quoted strings do not count, as they are part of String tokens.
  void SkipBlock(int openLine) {
    int depth = 1;
    while (depth > 0) {
      const Token& t = Next();
      // Tested right after the token is taken, because there is nothing behind End to read. The
      // message names the line that opened the block, which is more use than the last line of the
      // file.
      if (t.kind == Tok::End) Fail(openLine, "block opened here is not closed");
      if (t.kind == Tok::LBrace) ++depth;
      if (t.kind == Tok::RBrace) --depth;
    }
  }

  // ---- values ----
  std::string ExpectString(const Token& kw, const std::vector<Token>& v) {
    // Exactly one token is allowed, so a string followed by something else is refused and not cut
    // short.
    if (v.size() != 1 || v[0].kind != Tok::String) Fail(kw.line, "*" + kw.text + " needs a quoted string");
    return v[0].text;
  }
  std::string ExpectSymbol(const Token& kw, const std::vector<Token>& v) {
    if (v.size() != 1 || v[0].kind != Tok::Word) Fail(kw.line, "*" + kw.text + " needs a name");
    return v[0].text;
  }
  int32_t ParseInt(const Token& kw, const Token& t) {
    // The whole word must be a decimal number in the int32_t range. "-5" passes; "12mm" stops
    // before the end, "2147483648" is out of range, and "+5" fails because from_chars takes no
    // plus sign.
    int32_t value = 0;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    auto [p, ec] = std::from_chars(b, e, value);
    if (t.kind != Tok::Word || ec != std::errc() || p != e)
      Fail(t.line, "*" + kw.text + ": '" + t.text + "' is not an integer");
    return value;
  }
  int32_t ExpectInt(const Token& kw, const std::vector<Token>& v) {
    if (v.size() != 1) Fail(kw.line, "*" + kw.text + " needs an integer");
    return ParseInt(kw, v[0]);
  }
  bool ExpectBool(const Token& kw, const std::vector<Token>& v) {
    // TRUE and FALSE are matched in capitals only; "True" is an error.
    if (v.size() == 1 && v[0].kind == Tok::Word) {
      if (v[0].text == "TRUE") return true;
      if (v[0].text == "FALSE") return false;
    }
    Fail(kw.line, "*" + kw.text + " needs TRUE or FALSE");
  }
  Pair ExpectPair(const Token& kw, const std::vector<Token>& v) {
    // The six tokens of PAIR(600, 300) are PAIR, '(', 600, ',', 300 and ')', so the numbers are at
    // 2 and 4. Blanks between them make no difference.
    if (v.size() != 6 || v[0].kind != Tok::Word || v[0].text != "PAIR" || v[1].kind != Tok::LParen ||
        v[3].kind != Tok::Comma || v[5].kind != Tok::RParen)
      Fail(kw.line, "*" + kw.text + " needs PAIR(x, y)");
    return Pair{ParseInt(kw, v[2]), ParseInt(kw, v[4])};
  }
  uint16_t ExpectResourceId(const Token& kw, const std::vector<Token>& v) {
    // A macro gets a message of its own; in ExpectInt it would be reported as not being an
    // integer.
    if (v.size() == 1 && v[0].kind == Tok::Macro) Fail(kw.line, "value macros are not supported");
    int32_t id = ExpectInt(kw, v);
    // Resource ids are 16 bits wide and 0 is refused, so 1 to 65535 pass and the cast below loses
    // nothing.
    if (id <= 0 || id > 0xFFFF) Fail(kw.line, "*" + kw.text + ": resource id out of range");
    return static_cast<uint16_t>(id);
  }

  // Splits at the first dot: InputBin.LOWER becomes InputBin and LOWER. With featureAlone a word
  // without a dot stands for the feature and leaves the option empty. A dot at either end is an
  // error, so an empty option cannot come about in another way.
  RawRef MakeRef(const Token& t, bool featureAlone) {
    if (t.kind != Tok::Word) Fail(t.line, "expected Feature.Option, found '" + t.text + "'");
    size_t dot = t.text.find('.');
    if (dot == std::string::npos) {
      if (featureAlone) return RawRef{t.text, "", Here(t.line)};
      Fail(t.line, "expected Feature.Option, found '" + t.text + "'");
    }
    if (dot == 0 || dot + 1 == t.text.size()) Fail(t.line, "expected Feature.Option, found '" + t.text + "'");
    return RawRef{t.text.substr(0, dot), t.text.substr(dot + 1), Here(t.line)};
  }

  // Feature.Option or LIST(Feature.Option, ...).
  std::vector<RawRef> ExpectRefs(const Token& kw, const std::vector<Token>& v, bool featureAlone = false) {
    std::vector<RawRef> refs;
    if (v.size() == 1) {
      refs.push_back(MakeRef(v[0], featureAlone));
      return refs;
    }
    // A value of more than one token must be a LIST with both parentheses; the loop below relies
    // on them as its limits.
    if (v.size() < 3 || v[0].kind != Tok::Word || v[0].text != "LIST" || v[1].kind != Tok::LParen ||
        v.back().kind != Tok::RParen)
      Fail(kw.line, "*" + kw.text + " needs Feature.Option or LIST(...)");
    // For LIST(A.x, B.y) the references are at 2 and 4 and the ')' at 5. After A.x the index steps
    // onto the comma at 3 and the loop moves it to 4; after B.y only the ')' is left. LIST() gives
    // no references.
    for (size_t i = 2; i + 1 < v.size(); ++i) {
      refs.push_back(MakeRef(v[i], featureAlone));
      if (i + 2 < v.size()) {
        ++i;
        if (v[i].kind != Tok::Comma) Fail(v[i].line, "expected ',' in LIST");
      }
    }
    return refs;
  }

  DisplayName ExpectName(const Token& kw, const std::vector<Token>& v) {
    DisplayName n;
    // Widened at once with the code page in force at this entry. The result replaces the whole
    // DisplayName, so a resource id set earlier does not remain beside the text.
    n.text = Widen(ExpectString(kw, v), codePage_);
    return n;
  }

  // ---- entries shared by features and options ----
  bool ReadInstallEntry(const Token& kw, const std::vector<Token>& v, Installability& inst) {
    // Returns false for a keyword that is not about installing. Constraint entries add up when
    // they are repeated, while for the flag and the name the last one counts.
    if (kw.text == "Installable?") {
      inst.installable = ExpectBool(kw, v);
      inst.where = Here(kw.line);
    } else if (kw.text == "InstallableFeatureName") {
      inst.name = ExpectName(kw, v);
    } else if (kw.text == "rcInstallableFeatureNameID") {
      DisplayName n;
      // Starts from a new DisplayName, so a text given before does not stay beside the resource
      // id.
      n.resourceId = ExpectResourceId(kw, v);
      inst.name = n;
    } else if (kw.text == "InstalledConstraints") {
      auto refs = ExpectRefs(kw, v);
      inst.installedConstraints.insert(inst.installedConstraints.end(), refs.begin(), refs.end());
    } else if (kw.text == "NotInstalledConstraints") {
      auto refs = ExpectRefs(kw, v);
      inst.notInstalledConstraints.insert(inst.notInstalledConstraints.end(), refs.begin(), refs.end());
    } else {
      return false;
    }
    return true;
  }

  // Reads "*Keyword: value" at the current position; returns false at the end of a block.
  bool ReadEntry(Token& kw, std::vector<Token>& value, bool& block, bool atRoot) {
    // On false nothing but line ends has been consumed: the '}' is still there for CloseBlock. A
    // file that ends inside a block gives false as well, and CloseBlock reports it.
    SkipNewlines();
    const Token& t = Peek();
    if (t.kind == Tok::End) return false;
    if (t.kind == Tok::RBrace) {
      if (atRoot) Fail(t.line, "'}' without a matching '{'");
      return false;
    }
    if (t.kind != Tok::Keyword) Fail(t.line, "expected an entry '*Keyword:', found '" + t.text + "'");
    // Copied into the caller's token, so it stays usable for messages after the position has moved
    // on.
    kw = Next();
    if (Peek().kind != Tok::Colon) Fail(kw.line, "expected ':' after *" + kw.text);
    ++pos_;
    value = ReadValue();
    // When block is set the opening brace is already consumed. The caller must then read the block
    // or skip it, or its contents would be taken for entries of the outer level.
    block = BlockFollows();
    return true;
  }

  // Called when ReadEntry has returned false, so the next token is either the '}' or the end of
  // the file.
  void CloseBlock(int openLine) {
    SkipNewlines();
    if (Peek().kind != Tok::RBrace) Fail(openLine, "block opened here is not closed");
    ++pos_;
  }

  // ---- root ----
  void ReadRoot(int depth) {
    Token kw;
    std::vector<Token> v;
    bool block = false;
    while (ReadEntry(kw, v, block, true)) {
      const std::string& k = kw.text;
      if (k == "Feature") {
        // A feature without a block could have no options, and reading on would take the next
        // top-level entries for its own.
        if (!block) Fail(kw.line, "*Feature needs a block");
        ReadFeature(kw, ExpectSymbol(kw, v));
        continue;
      }
      // Tested before the block test below, which would otherwise pass over a misplaced option
      // without a word.
      if (k == "Option") Fail(kw.line, "*Option stands only inside a *Feature");
      // An entry with a block that is not a feature is skipped with everything nested in it,
      // whatever its keyword. Features inside such a block are not read.
      if (block) {
        SkipBlock(kw.line);
        continue;
      }
      if (k == "GPDFileName") {
        out_.desc.gpdFileName = ExpectString(kw, v);
      } else if (k == "ModelName") {
        out_.desc.modelName = Widen(ExpectString(kw, v), codePage_);
      } else if (k == "HelpFile") {
        out_.desc.helpFile = Widen(ExpectString(kw, v), codePage_);
      } else if (k == "MasterUnits") {
        Pair p = ExpectPair(kw, v);
        if (p.x <= 0 || p.y <= 0) Fail(kw.line, "*MasterUnits must be positive");
        out_.desc.masterUnits = p;
      } else if (k == "MaxCopies") {
        int32_t n = ExpectInt(kw, v);
        if (n < 1) Fail(kw.line, "*MaxCopies must be at least 1");
        out_.desc.maxCopies = n;
      } else if (k == "PrintRate") {
        int32_t n = ExpectInt(kw, v);
        if (n < 0) Fail(kw.line, "*PrintRate must not be negative");
        out_.desc.printRate = n;
      } else if (k == "PrintRateUnit") {
        out_.desc.printRateUnit = ExpectSymbol(kw, v);
      } else if (k == "FontFormat") {
        out_.desc.fontFormat = ExpectSymbol(kw, v);
      } else if (k == "InvalidCombination" || k == "InvalidInstallableCombination") {
        RawCombination c;
        c.installable = (k == "InvalidInstallableCombination");
        // Only an installable combination may name a feature alone, as in LIST(Duplex,
        // InputBin.LOWER).
        c.members = ExpectRefs(kw, v, c.installable);
        c.where = Here(kw.line);
        // One member would forbid a setting altogether, which is not what a combination expresses.
        if (c.members.size() < 2) Fail(kw.line, "*" + k + " needs at least two entries");
        out_.combinations.push_back(std::move(c));
      } else if (k == "CodePage") {
        int32_t cp = ExpectInt(kw, v);
        // Checked here, as Widen turns text into an empty string when the conversion fails and the
        // error would go unnoticed.
        if (cp <= 0 || !IsValidCodePage(static_cast<UINT>(cp))) Fail(kw.line, "*CodePage: unknown code page");
        codePage_ = static_cast<UINT>(cp);
      } else if (k == "Include") {
        Include(kw, ExpectString(kw, v), depth);
      }
      // Other entries of the description do not concern the user interface.
    }
  }

  void Include(const Token& kw, const std::string& fileName, int depth) {
    // Just a bare file name is accepted. Separators, drive colons and the two dot names are
    // refused, so an include stays in the folder of the file that names it.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\:") != std::string::npos)
      Fail(kw.line, "*Include: '" + fileName + "' must name a file of the same directory");
    // Text parsed without an include folder has no place to look in.
    if (src_->dir.empty()) Fail(kw.line, "*Include: '" + fileName + "' cannot be resolved here");
    std::u16string path;
    if (!FindDriverFile(src_->dir, Widen(fileName, codePage_), path))
      Fail(kw.line, "*Include: file '" + fileName + "' not found");
    // Takes the name as found on disk: path is the folder, one separator and the name, so with a
    // folder of 6 characters the name starts at 7.
    const std::string foundName = Narrow(std::u16string_view(path).substr(src_->dir.size() + 1));
    std::string key = Lower(foundName);
    // Compares with the files now open, not with all files read so far. A file may be included
    // twice in a row, though a feature it defines would then be found as a second definition.
    if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
      Fail(kw.line, "*Include: '" + fileName + "' includes itself");
    std::string text;
    FileStamp stamp;
    if (!ReadDriverFile(path, text, &stamp)) Fail(kw.line, "*Include: file '" + fileName + "' cannot be read");
    // Noted before the text is tokenized, so a file with an error in it is in the list too when
    // GpdError leaves the parser.
    if (read_ != nullptr) read_->push_back({path, stamp});

    Source inner{foundName, src_->dir, {}};
    inner.tokens = Tokenize(text, inner.name);
    // The inner source lives in this call only. src_ and pos_ must point to the outer file again
    // before returning, since ReadRoot goes on with them.
    Source* outer = src_;
    size_t outerPos = pos_;
    ReadSource(inner, depth + 1);
    src_ = outer;
    pos_ = outerPos;
  }

  // ---- features and options ----
  void ReadFeature(const Token& featureKw, const std::string& keyword) {
    // The set is shared by all files of one description, so the second definition is found across
    // includes and whatever its case.
    if (!featureKeys_.insert(FoldKey(keyword)).second) Fail(featureKw.line, "feature '" + keyword + "' defined twice");
    RawFeature rf;
    rf.feature.keyword = keyword;
    // Kept for errors that show only while resolving, such as a missing *DefaultOption.
    rf.where = Here(featureKw.line);
    Token kw;
    std::vector<Token> v;
    bool block = false;
    while (ReadEntry(kw, v, block, false)) {
      const std::string& k = kw.text;
      if (k == "Option") {
        if (!block) Fail(kw.line, "*Option needs a block");
        ReadOption(rf, kw, ExpectSymbol(kw, v));
        continue;
      }
      if (block) {
        SkipBlock(kw.line);
        continue;
      }
      if (k == "Name") {
        rf.feature.name = ExpectName(kw, v);
        rf.hasName = true;
      } else if (k == "rcNameID") {
        // Name and rcNameID replace each other, so the later of the two counts.
        rf.feature.name = DisplayName{};
        rf.feature.name.resourceId = ExpectResourceId(kw, v);
        rf.hasName = true;
      } else if (k == "DefaultOption") {
        rf.defaultOption = ExpectSymbol(kw, v);
        rf.defaultWhere = Here(kw.line);
      } else if (k == "ConcealFromUI?") {
        rf.feature.concealed = ExpectBool(kw, v);
      } else if (k == "FeatureType") {
        std::string t = ExpectSymbol(kw, v);
        if (t == "DOC_PROPERTY")
          rf.feature.type = FeatureType::Document;
        else if (t == "JOB_PROPERTY")
          rf.feature.type = FeatureType::Job;
        else if (t == "PRINTER_PROPERTY")
          rf.feature.type = FeatureType::Printer;
        else
          Fail(kw.line, "*FeatureType: unknown type '" + t + "'");
      } else if (k == "UIType") {
        std::string t = ExpectSymbol(kw, v);
        if (t == "PickMany") Fail(kw.line, "PickMany features are not supported");
        if (t != "PickOne") Fail(kw.line, "*UIType: unknown type '" + t + "'");
      } else if (k == "HelpIndex") {
        rf.feature.helpIndex = static_cast<uint32_t>(ExpectInt(kw, v));
      } else if (k == "ConflictPriority") {
        rf.feature.conflictPriority = ExpectInt(kw, v);
      } else if (k == "Include") {
        // Caught by name, because the last branch ignores unknown entries and the include would be
        // lost.
        Fail(kw.line, "*Include is allowed only at the top level");
      } else {
        // The return value is not needed here: an entry that is not about installing either has no
        // meaning for the feature and is passed over.
        ReadInstallEntry(kw, v, rf.install);
      }
    }
    CloseBlock(featureKw.line);
    // The Resolver needs an option for the default, so an empty feature is refused here, where its
    // line is at hand.
    if (rf.options.empty()) Fail(featureKw.line, "feature '" + keyword + "' has no options");
    out_.features.push_back(std::move(rf));
  }

  void ReadOption(RawFeature& rf, const Token& optionKw, const std::string& keyword) {
    // Options need to be unique within their feature only; two features may both have an option
    // named OFF.
    if (!rf.optionKeys.insert(FoldKey(keyword)).second)
      Fail(optionKw.line, "option '" + keyword + "' of feature '" + rf.feature.keyword + "' defined twice");
    RawOption ro;
    ro.option.keyword = keyword;
    ro.where = Here(optionKw.line);
    Token kw;
    std::vector<Token> v;
    bool block = false;
    while (ReadEntry(kw, v, block, false)) {
      const std::string& k = kw.text;
      if (block) {
        // A nested option or feature is most likely a missing '}' further up, so it is an error
        // where other blocks are skipped.
        if (k == "Option" || k == "Feature") Fail(kw.line, "*" + k + " cannot stand inside an option");
        SkipBlock(kw.line);
        continue;
      }
      if (k == "Name") {
        ro.option.name = ExpectName(kw, v);
      } else if (k == "rcNameID") {
        ro.option.name = DisplayName{};
        ro.option.name.resourceId = ExpectResourceId(kw, v);
      } else if (k == "OptionID") {
        ro.option.optionId = ExpectInt(kw, v);
        // 0 is reserved: AssignOptionIds reads it as "no id given".
        if (ro.option.optionId <= 0) Fail(kw.line, "*OptionID must be positive");
      } else if (k == "Constraints") {
        auto refs = ExpectRefs(kw, v);
        ro.constraints.insert(ro.constraints.end(), refs.begin(), refs.end());
      } else if (k == "PageDimensions") {
        ro.option.pageDimensions = ExpectPair(kw, v);
      } else if (k == "PrintableArea") {
        ro.option.printableArea = ExpectPair(kw, v);
      } else if (k == "PrintableOrigin") {
        ro.option.printableOrigin = ExpectPair(kw, v);
      } else if (k == "DPI") {
        ro.option.dpi = ExpectPair(kw, v);
      } else if (k == "MinSize") {
        ro.option.minSize = ExpectPair(kw, v);
      } else if (k == "MaxSize") {
        ro.option.maxSize = ExpectPair(kw, v);
      } else if (k == "HelpIndex") {
        ro.option.helpIndex = static_cast<uint32_t>(ExpectInt(kw, v));
      } else if (k == "Option" || k == "Feature" || k == "Include") {
        Fail(kw.line, "*" + k + " cannot stand inside an option");
      } else {
        ReadInstallEntry(kw, v, ro.install);
      }
    }
    CloseBlock(optionKw.line);
    // An option always has something to show. Without a text and without a resource id its keyword
    // is the name.
    if (!ro.option.name.IsResource() && ro.option.name.text.empty()) ro.option.name.text = Widen(keyword, codePage_);
    rf.options.push_back(std::move(ro));
  }
};

// ---------------------------------------------------------------------------------------
// Resolution of names, public ids and constraints
// ---------------------------------------------------------------------------------------
struct StandardFeature {
  const char* keyword;
  uint8_t dmPubId;
};
// Ties feature keywords to the public device mode fields. BuildFeature compares them exactly,
// including case, and a feature not in the table keeps its default dmPubId.
const StandardFeature kStandardFeatures[] = {
    {"Orientation", DMPUB_ORIENTATION}, {"PaperSize", DMPUB_FORMNAME}, {"InputBin", DMPUB_DEFSOURCE},
    {"Resolution", DMPUB_PRINTQUALITY}, {"MediaType", DMPUB_MEDIATYPE}, {"Duplex", DMPUB_DUPLEX},
    {"ColorMode", DMPUB_COLOR},         {"OutputBin", DMPUB_OUTPUTBIN},
};

struct StandardOption {
  const char* keyword;
  int32_t id;
};
// Public ids of the standard option keywords: DMPAPER_*, DMBIN_*, DMMEDIA_*.
const StandardOption kStandardPapers[] = {
    {"LETTER", 1},  {"LETTERSMALL", 2}, {"TABLOID", 3},   {"LEDGER", 4},      {"LEGAL", 5},        {"STATEMENT", 6},
    {"EXECUTIVE", 7}, {"A3", 8},        {"A4", 9},        {"A4SMALL", 10},    {"A5", 11},          {"B4", 12},
    {"B5", 13},     {"FOLIO", 14},      {"QUARTO", 15},   {"10X14", 16},      {"11X17", 17},       {"NOTE", 18},
    {"ENV_9", 19},  {"ENV_10", 20},     {"ENV_11", 21},   {"ENV_12", 22},     {"ENV_14", 23},      {"ENV_DL", 27},
    {"ENV_C5", 28}, {"ENV_C3", 29},     {"ENV_C4", 30},   {"ENV_C6", 31},     {"ENV_C65", 32},     {"ENV_B4", 33},
    {"ENV_B5", 34}, {"ENV_B6", 35},     {"ENV_ITALY", 36}, {"ENV_MONARCH", 37}, {"ENV_PERSONAL", 38}, {"CUSTOMSIZE", 256},
};
// Two keywords may share an id, as UPPER and ONLYONE do; the search goes from keyword to id, so
// this is not ambiguous.
const StandardOption kStandardBins[] = {
    {"UPPER", 1},       {"ONLYONE", 1},  {"LOWER", 2},        {"MIDDLE", 3},         {"MANUAL", 4},
    {"ENVFEED", 5},     {"ENVMANUAL", 6}, {"AUTO", 7},        {"TRACTOR", 8},        {"SMALLFMT", 9},
    {"LARGEFMT", 10},   {"LARGECAPACITY", 11}, {"CASSETTE", 14}, {"FORMSOURCE", 15},
};
const StandardOption kStandardMedia[] = {{"STANDARD", 1}, {"TRANSPARENCY", 2}, {"GLOSSY", 3}};

template <size_t N>
int32_t LookupStandard(const StandardOption (&table)[N], const std::string& keyword) {
  for (const StandardOption& s : table)
    if (keyword == s.keyword) return s.id;
  return 0;
}

// Option ids of the paper, bin and media features; options without one get user ids
// (above 256) in option order.
void AssignOptionIds(Feature& f) {
  // Stays null for features of other kinds, which return without any change to their ids.
  const StandardOption* table = nullptr;
  size_t count = 0;
  if (f.dmPubId == DMPUB_FORMNAME) {
    table = kStandardPapers;
    count = std::size(kStandardPapers);
  } else if (f.dmPubId == DMPUB_DEFSOURCE) {
    table = kStandardBins;
    count = std::size(kStandardBins);
  } else if (f.dmPubId == DMPUB_MEDIATYPE) {
    table = kStandardMedia;
    count = std::size(kStandardMedia);
  } else {
    return;
  }
  // The first pass gathers all given and standard ids before new ones are handed out. Take media
  // options STANDARD, Foil and Film, with id 257 given for Film: the first pass leaves 1, 0 and
  // 257, and Foil then gets 258, as 257 is in use.
  std::set<int32_t> used;
  for (Option& o : f.options) {
    // An id given by *OptionID is kept even when the keyword is a standard one.
    if (o.optionId == 0)
      for (size_t i = 0; i < count; ++i)
        if (o.keyword == table[i].keyword) o.optionId = table[i].id;
    if (o.optionId != 0) used.insert(o.optionId);
  }
  int32_t next = 257;
  for (Option& o : f.options) {
    if (o.optionId != 0) continue;
    while (used.count(next) != 0) ++next;
    o.optionId = next;
    used.insert(next);
  }
}

// The keyword of the Installed/NotInstalled feature: the installable name without blanks
// and punctuation ("Tray 3" gives "Tray3"), or the owner's keyword with "Installed".
std::string InstallKeyword(const Installability& inst, const std::string& ownerKeyword) {
  // Only ASCII characters are kept, so the cast to char loses nothing. A name with none of them,
  // or one given as a resource id, leaves k empty: feature Duplex then yields DuplexInstalled.
  std::string k;
  if (inst.name && !inst.name->IsResource())
    for (char16_t c : inst.name->text)
      if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')
        k.push_back(static_cast<char>(c));
  if (k.empty()) k = ownerKeyword + "Installed";
  return k;
}

class Resolver {
 public:
  explicit Resolver(RawDescription& raw) : raw_(raw), desc_(raw.desc) {}

  // The order of the steps carries the indexes. Features are built first and keep their positions
  // from raw_, and switches are appended behind them, so an index handed out stays valid. Option
  // constraints and combinations come last and may therefore name a switch as well. Run works
  // once, since it moves the description out.
  PrinterDescription Run() {
    if (raw_.features.empty())
      throw GpdError(desc_.gpdFileName.empty() ? "description" : desc_.gpdFileName, 1, "no features");
    for (RawFeature& rf : raw_.features) BuildFeature(rf);
    IndexKeywords();
    for (size_t fi = 0; fi < raw_.features.size(); ++fi) SynthesizeInstallables(static_cast<int>(fi));
    for (size_t fi = 0; fi < raw_.features.size(); ++fi) {
      RawFeature& rf = raw_.features[fi];
      for (size_t oi = 0; oi < rf.options.size(); ++oi) {
        OptionRef self{static_cast<int>(fi), static_cast<int>(oi)};
        for (const RawRef& r : rf.options[oi].constraints) AddPair(self, Resolve(r), r.where);
      }
    }
    for (const RawCombination& rc : raw_.combinations) AddCombination(rc);
    // desc_ is a reference, so without the move the whole description would be copied.
    return std::move(desc_);
  }

 private:
  RawDescription& raw_;
  // The same object as raw_.desc, under a shorter name.
  PrinterDescription& desc_;
  std::map<std::string, int> featureIndex_;
  // One map for each described feature, at the feature's index. Switches are added later and have
  // none, which OptionIndex allows for.
  std::vector<std::map<std::string, int>> optionIndex_;
  std::set<std::array<int, 4>> pairs_;  // the constraints already there

  static void Fail(const Where& w, const std::string& msg) { throw GpdError(w.file, w.line, msg); }

  void BuildFeature(RawFeature& rf) {
    Feature& f = rf.feature;
    for (const StandardFeature& s : kStandardFeatures)
      if (f.keyword == s.keyword) f.dmPubId = s.dmPubId;
    // Keywords consist of ASCII characters, as IsWordChar lets no others in, so copying them one
    // by one widens them correctly.
    if (!rf.hasName) f.name.text = std::u16string(f.keyword.begin(), f.keyword.end());
    // Copied and not moved, because the raw options are still needed for their constraints and
    // keywords. FindOption below searches this list, so it has to be filled first.
    for (RawOption& ro : rf.options) f.options.push_back(ro.option);
    if (rf.defaultOption.empty()) Fail(rf.where, "feature '" + f.keyword + "' has no *DefaultOption");
    f.defaultOption = f.FindOption(rf.defaultOption);
    if (f.defaultOption < 0)
      Fail(rf.defaultWhere, "*DefaultOption: feature '" + f.keyword + "' has no option '" + rf.defaultOption + "'");
    AssignOptionIds(f);
    desc_.features.push_back(f);
  }

  // Adds a printer feature with the options NotInstalled and Installed for one installable thing
  // and returns its index. It starts as not installed.
  int AddSwitch(const Installability& inst, const std::string& ownerKeyword) {
    if (!inst.name) Fail(inst.where, "installable '" + ownerKeyword + "' needs *InstallableFeatureName");
    Feature s;
    s.keyword = InstallKeyword(inst, ownerKeyword);
    // Searches the switches made so far too, so two installables whose names reduce to the same
    // keyword, such as "Tray 3" and "Tray-3", are an error.
    if (desc_.FindFeature(s.keyword) >= 0)
      Fail(inst.where, "installable '" + ownerKeyword + "': a feature '" + s.keyword + "' exists already");
    s.name = *inst.name;
    s.type = FeatureType::Printer;
    s.synthesized = true;
    s.defaultOption = kNotInstalled;
    Option notInstalled;
    notInstalled.keyword = "NotInstalled";
    notInstalled.name.text = CoreString(kCoreStringNotInstalled);
    Option installed;
    installed.keyword = "Installed";
    installed.name.text = CoreString(kCoreStringInstalled);
    // The positions must agree with kNotInstalled and kInstalled, which are used as option indexes
    // in constraints and combinations.
    s.options = {notInstalled, installed};
    desc_.features.push_back(std::move(s));
    return static_cast<int>(desc_.features.size() - 1);
  }

  void AddSwitchConstraints(int sw, const Installability& inst) {
    // Each reference is excluded in one state of the switch: the first list while the device is
    // installed, the second while it is not.
    for (const RawRef& r : inst.installedConstraints) AddPair({sw, kInstalled}, Resolve(r), r.where);
    for (const RawRef& r : inst.notInstalledConstraints) AddPair({sw, kNotInstalled}, Resolve(r), r.where);
  }

  // Makes the switches of one described feature, first for the feature itself and then for its
  // options, together with the constraints that follow from them.
  void SynthesizeInstallables(int fi) {
    RawFeature& rf = raw_.features[static_cast<size_t>(fi)];
    if (rf.install.installable) {
      int sw = AddSwitch(rf.install, rf.feature.keyword);
      // Taken after AddSwitch, which appends to desc_.features and may move the whole vector. A
      // reference taken before it could point to freed memory.
      Feature& f = desc_.features[static_cast<size_t>(fi)];
      f.installSwitch = sw;
      // Without the device only the feature's default can be chosen.
      for (size_t oi = 0; oi < f.options.size(); ++oi)
        if (static_cast<int>(oi) != f.defaultOption)
          AddPair({sw, kNotInstalled}, {fi, static_cast<int>(oi)}, rf.install.where);
      AddSwitchConstraints(sw, rf.install);
    }
    for (size_t oi = 0; oi < rf.options.size(); ++oi) {
      RawOption& ro = rf.options[oi];
      if (!ro.install.installable) continue;
      // Feature InputBin with option LOWER gives the owner name InputBinLOWER, which is unlike
      // that of any other option of the feature.
      int sw = AddSwitch(ro.install, rf.feature.keyword + ro.option.keyword);
      desc_.features[static_cast<size_t>(fi)].options[oi].installSwitch = sw;
      // Unlike an installable feature, an installable option is itself what cannot be chosen while
      // the device is missing.
      AddPair({sw, kNotInstalled}, {fi, static_cast<int>(oi)}, ro.install.where);
      AddSwitchConstraints(sw, ro.install);
    }
  }

  // The description's features and options by folded keyword, so that resolving the
  // references does not walk every feature and option for each one.
  void IndexKeywords() {
    // Runs before any switch exists, so the two indexes cover the described features only and do
    // not change afterwards.
    for (size_t fi = 0; fi < desc_.features.size(); ++fi) {
      featureIndex_.emplace(FoldKey(desc_.features[fi].keyword), static_cast<int>(fi));
      std::map<std::string, int>& options = optionIndex_.emplace_back();
      const std::vector<Option>& list = desc_.features[fi].options;
      for (size_t oi = 0; oi < list.size(); ++oi) options.emplace(FoldKey(list[oi].keyword), static_cast<int>(oi));
    }
  }
  int FeatureIndex(const std::string& keyword) const {
    auto it = featureIndex_.find(FoldKey(keyword));
    // Switches are not in the index and are found by a search through the features instead.
    return it != featureIndex_.end() ? it->second : desc_.FindFeature(keyword);
  }
  int OptionIndex(int fi, const std::string& keyword) const {
    // Only a switch has an index beyond the map list, and with its two options a search costs
    // little.
    if (static_cast<size_t>(fi) >= optionIndex_.size())
      return desc_.features[static_cast<size_t>(fi)].FindOption(keyword);
    const auto& options = optionIndex_[static_cast<size_t>(fi)];
    auto it = options.find(FoldKey(keyword));
    return it != options.end() ? it->second : -1;
  }

  // Turns a reference into indexes or throws with the place where the reference was written, which
  // may be in an included file.
  OptionRef Resolve(const RawRef& r) {
    int fi = FeatureIndex(r.feature);
    if (fi < 0) Fail(r.where, "unknown feature '" + r.feature + "'");
    int oi = OptionIndex(fi, r.option);
    if (oi < 0) Fail(r.where, "feature '" + r.feature + "' has no option '" + r.option + "'");
    return {fi, oi};
  }

  void AddPair(OptionRef a, OptionRef b, const Where& w) {
    if (a.feature == b.feature) Fail(w, "an option cannot constrain its own feature");
    // Constraints work in both directions, so the lower feature index goes first. Feature 4 option
    // 1 against feature 2 option 0 is stored as 2, 0, 4, 1, and the same pair written from the
    // other side gives the same key.
    if (b.feature < a.feature) std::swap(a, b);
    // A pair named on both sides, or twice, is recorded once and is no error.
    if (!pairs_.insert({a.feature, a.option, b.feature, b.option}).second) return;
    desc_.constraints.emplace_back(a, b);
  }

  // An entry of an installable combination: an installable feature or option stands for
  // its Installed option; an option of a printer feature for itself.
  OptionRef ResolveInstallable(const RawRef& r) {
    int fi = FeatureIndex(r.feature);
    if (fi < 0) Fail(r.where, "unknown feature '" + r.feature + "'");
    const Feature& f = desc_.features[static_cast<size_t>(fi)];
    // An empty option means the feature was named alone, which MakeRef permits for installable
    // combinations.
    if (r.option.empty()) {
      if (f.installSwitch < 0) Fail(r.where, "feature '" + r.feature + "' is not installable");
      return {f.installSwitch, kInstalled};
    }
    int oi = OptionIndex(fi, r.option);
    if (oi < 0) Fail(r.where, "feature '" + r.feature + "' has no option '" + r.option + "'");
    const Option& o = f.options[static_cast<size_t>(oi)];
    // The switch is looked at first, so an installable option stands for being installed even when
    // its feature is a printer feature.
    if (o.installSwitch >= 0) return {o.installSwitch, kInstalled};
    if (!f.IsPrinterSticky())
      Fail(r.where, "'" + r.feature + "." + r.option + "' is neither installable nor a printer feature");
    return {fi, oi};
  }

  void AddCombination(const RawCombination& rc) {
    Combination c;
    c.installable = rc.installable;
    for (const RawRef& r : rc.members) {
      // The check below sees the resolved features. Two installable bins of InputBin turn into two
      // different switches and may stand in one combination, whereas two plain options of one
      // feature could never be chosen together and are refused.
      OptionRef ref = rc.installable ? ResolveInstallable(r) : Resolve(r);
      for (const OptionRef& m : c.members)
        if (m.feature == ref.feature) Fail(r.where, "a combination names feature '" + r.feature + "' twice");
      c.members.push_back(ref);
    }
    desc_.combinations.push_back(std::move(c));
  }
};

PrinterDescription Finish(RawDescription& raw) { return Resolver(raw).Run(); }

PrinterDescription ParseText(const std::string& text, const std::string& name, std::u16string includeDir,
                             std::vector<FileRead>* read) {
  // Owns what Reader collects until Finish moves the description out of it.
  RawDescription raw;
  // Tokenizes all of the main file first, so a bad character near its end is reported before an
  // entry error at its top.
  Source src{name, std::move(includeDir), Tokenize(text, name)};
  Reader(raw, read).ReadSource(src, 0);
  return Finish(raw);
}

// Counts main files only: included files do not pass through ParseGpdDataFile. It is atomic, so
// calls on several threads do not lose a count.
std::atomic<size_t> g_filesParsed{0};

}  // namespace

PrinterDescription ParseGpdText(const std::string& text, const std::string& name,
                                const std::filesystem::path& includeDir) {
  // No list of files is kept, and g_filesParsed does not change, as the text did not come from a
  // file read here.
  return ParseText(text, name, includeDir.u16string(), nullptr);
}

PrinterDescription ParseGpdFile(const std::filesystem::path& file) { return ParseGpdDataFile(file.u16string()); }

PrinterDescription ParseGpdDataFile(std::u16string_view file) {
  // The list is dropped on return; callers that want to notice later changes use the overload that
  // takes it.
  std::vector<FileRead> read;
  return ParseGpdDataFile(file, read);
}

size_t DescriptionsParsed() { return g_filesParsed.load(); }

PrinterDescription ParseGpdDataFile(std::u16string_view file, std::vector<FileRead>& read) {
  // Counted before the file is opened, so an attempt that fails counts too.
  ++g_filesParsed;
  const size_t slash = file.find_last_of(u"\\/");
  // The folder goes without its final separator, as Source.dir expects. For C:\drv\a.gpd the last
  // separator is at 6, which gives the folder C:\drv and the name a.gpd; a bare file name is
  // looked up in the current folder.
  const std::u16string_view dir = slash == std::u16string_view::npos ? std::u16string_view(u".") : file.substr(0, slash);
  const std::string name = Narrow(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
  std::string text;
  FileStamp stamp;
  if (!ReadDriverFile(file, text, &stamp)) throw GpdError(name, 0, "cannot be read");
  // Appended to what the caller's list already holds. The main file comes before its includes,
  // which follow in the order they are read.
  read.push_back({std::u16string(file), stamp});
  return ParseText(text, name, std::u16string(dir), &read);
}

}  // namespace kv::printcore
