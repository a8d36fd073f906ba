/*
 * Rewrites an XSL Pattern query as an XPath expression in two passes. TranslateXslPattern lets
 * Tokenize cut the text into tokens, already turning the $op$ forms into XPath operators, and then
 * runs a Translator over them. Its methods descend from or, and, not, comparison and union to
 * paths, steps and predicates. Expressions carry their XPath text together with a Kind, by which
 * the callers choose how to compare and filter. Whatever the grammar does not know makes the whole
 * translation fail.
 */
#include "xsl_pattern.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::xml {

namespace {

// The letters folded by the case-insensitive operators: ASCII and Latin-1.
constexpr const char* kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x86"
                               "\xC3\x87\xC3\x88\xC3\x89\xC3\x8A\xC3\x8B\xC3\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\x90"
                               "\xC3\x91\xC3\x92\xC3\x93\xC3\x94\xC3\x95\xC3\x96\xC3\x98\xC3\x99\xC3\x9A\xC3\x9B"
                               "\xC3\x9C\xC3\x9D\xC3\x9E";
// Both lists feed the XPath translate function, which pairs characters by position, so they must
// keep the same order and length. A character of the first list without a partner in the second
// would be deleted from the text.
constexpr const char* kLower = "abcdefghijklmnopqrstuvwxyz\xC3\xA0\xC3\xA1\xC3\xA2\xC3\xA3\xC3\xA4\xC3\xA5\xC3\xA6"
                               "\xC3\xA7\xC3\xA8\xC3\xA9\xC3\xAA\xC3\xAB\xC3\xAC\xC3\xAD\xC3\xAE\xC3\xAF\xC3\xB0"
                               "\xC3\xB1\xC3\xB2\xC3\xB3\xC3\xB4\xC3\xB5\xC3\xB6\xC3\xB8\xC3\xB9\xC3\xBA\xC3\xBB"
                               "\xC3\xBC\xC3\xBD\xC3\xBE";

enum class Tok {
  End, Slash, SlashSlash, Dot, DotDot, At, Star, LBracket, RBracket, LParen, RParen, Union, Comma,
  Name,     // a name, or prefix:name, or prefix:*
  Literal,  // text without its quotes
  Number,
  Compare,  // text holds the XPath operator; folded marks the case-insensitive ones
  And, Or, Not,
};

struct Token {
  Tok kind = Tok::End;
  std::string text;
  bool folded = false;
};

// Bytes from 0x80 up are taken as they come, so UTF-8 names pass without being decoded.
bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
// Hyphen, dot and digits continue a name: "a-1" is one name, not a subtraction.
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Cuts the pattern into tokens and closes them with End, which the Translator relies on. It
// returns false at the first character that starts no token; out may then hold part of the tokens.
bool Tokenize(std::string_view s, std::vector<Token>* out) {
  size_t i = 0;
  auto push = [out](Tok k, std::string text = {}, bool folded = false) {
    out->push_back({k, std::move(text), folded});
  };
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '/') {
      if (i + 1 < s.size() && s[i + 1] == '/') {
        push(Tok::SlashSlash);
        i += 2;
      } else {
        push(Tok::Slash);
        ++i;
      }
    } else if (c == '.' && !(i + 1 < s.size() && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
      // A dot before a digit is left to the number branch, so ".5" is a number while "." and ".."
      // are steps.
      if (i + 1 < s.size() && s[i + 1] == '.') {
        push(Tok::DotDot);
        i += 2;
      } else {
        push(Tok::Dot);
        ++i;
      }
    } else if (c == '@') {
      push(Tok::At);
      ++i;
    } else if (c == '*') {
      push(Tok::Star);
      ++i;
    } else if (c == '[') {
      push(Tok::LBracket);
      ++i;
    } else if (c == ']') {
      push(Tok::RBracket);
      ++i;
    } else if (c == '(') {
      push(Tok::LParen);
      ++i;
    } else if (c == ')') {
      push(Tok::RParen);
      ++i;
    } else if (c == ',') {
      push(Tok::Comma);
      ++i;
    } else if (c == '|') {
      if (i + 1 < s.size() && s[i + 1] == '|') {
        push(Tok::Or);
        i += 2;
      } else {
        push(Tok::Union);
        ++i;
      }
    } else if (c == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        push(Tok::And);
        i += 2;
      } else {
        return false;
      }
    } else if (c == '=') {
      push(Tok::Compare, "=");
      ++i;
    } else if (c == '!') {
      if (i + 1 < s.size() && s[i + 1] == '=') {
        push(Tok::Compare, "!=");
        i += 2;
      } else {
        return false;  // method application (node!method()) is not offered
      }
    } else if (c == '<' || c == '>') {
      std::string op(1, static_cast<char>(c));
      ++i;
      if (i < s.size() && s[i] == '=') {
        op += '=';
        ++i;
      }
      push(Tok::Compare, op);
    } else if (c == '"' || c == '\'') {
      // The literal runs to the next quote of the same kind. There is no escape, so a text can
      // never contain the quote that encloses it; Quote depends on this.
      const size_t end = s.find(static_cast<char>(c), i + 1);
      if (end == std::string_view::npos) return false;
      push(Tok::Literal, std::string(s.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else if (IsDigit(c) || c == '.' ||
               (c == '-' && i + 1 < s.size() && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
      const size_t start = i;
      // A minus is accepted only as the sign of a number, directly before a digit. There is no
      // token for subtraction.
      if (c == '-') ++i;
      while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      push(Tok::Number, std::string(s.substr(start, i - start)));
    } else if (c == '$') {
      const size_t end = s.find('$', i + 1);
      if (end == std::string_view::npos) return false;
      std::string op(s.substr(i + 1, end - i - 1));
      // Operator names are matched without regard to case: $IEQ$ is the same as $ieq$.
      for (char& ch : op)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      i = end + 1;
      struct Named {
        const char* name;
        Tok kind;
        const char* xpath;
        bool folded;
      };
      static const Named kOps[] = {
          {"eq", Tok::Compare, "=", false},   {"ieq", Tok::Compare, "=", true},
          {"ne", Tok::Compare, "!=", false},  {"ine", Tok::Compare, "!=", true},
          {"lt", Tok::Compare, "<", false},   {"ilt", Tok::Compare, "<", true},
          {"le", Tok::Compare, "<=", false},  {"ile", Tok::Compare, "<=", true},
          {"gt", Tok::Compare, ">", false},   {"igt", Tok::Compare, ">", true},
          {"ge", Tok::Compare, ">=", false},  {"ige", Tok::Compare, ">=", true},
          {"and", Tok::And, "", false},       {"or", Tok::Or, "", false},
          {"not", Tok::Not, "", false},       {"union", Tok::Union, "", false},
      };
      bool known = false;
      for (const Named& n : kOps) {
        if (op == n.name) {
          push(n.kind, n.xpath, n.folded);
          known = true;
          break;
        }
      }
      if (!known) return false;  // $any$, $all$ and the like
    } else if (IsNameStart(c)) {
      const size_t start = i;
      while (i < s.size() && IsNameChar(static_cast<unsigned char>(s[i]))) ++i;
      // A prefix and its name form one token, as in "p:item" or "p:*". A colon followed by
      // anything else is left over and fails in the next round, so axes such as "child::a" are
      // refused.
      if (i + 1 < s.size() && s[i] == ':' && s[i + 1] == '*') {
        i += 2;
      } else if (i + 1 < s.size() && s[i] == ':' && IsNameStart(static_cast<unsigned char>(s[i + 1]))) {
        ++i;
        while (i < s.size() && IsNameChar(static_cast<unsigned char>(s[i]))) ++i;
      }
      push(Tok::Name, std::string(s.substr(start, i - start)));
    } else {
      return false;
    }
  }
  push(Tok::End);
  return true;
}

// What an expression yields, as far as the rewriting needs to know.
enum class Kind { NodeSet, Literal, Number, Other };

struct Expr {
  std::string text;
  Kind kind = Kind::Other;
};

// Nesting of parentheses, predicates and negations that a pattern may have; the
// translator descends once per level, and no real pattern comes near.
constexpr int kMaxNesting = 200;

class Translator {
 public:
  explicit Translator(std::vector<Token> tokens) : toks_(std::move(tokens)) {}

  // The expression must use up all tokens. For "a b" the parse stops after a, and the leftover
  // name makes it fail.
  std::optional<std::string> Run() {
    auto e = ParseOr();
    if (!e || Peek().kind != Tok::End) return std::nullopt;
    return e->text;
  }

 private:
  // Looking past the end gives the closing End token, so callers need no bounds check.
  const Token& Peek(size_t ahead = 0) const {
    const size_t i = pos_ + ahead;
    return i < toks_.size() ? toks_[i] : toks_.back();
  }
  // Returns the current token and moves on, but never beyond End: repeated calls at the end keep
  // returning it.
  const Token& Next() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
  bool Accept(Tok k) {
    if (Peek().kind != k) return false;
    Next();
    return true;
  }
  bool IsWord(const char* w) const { return Peek().kind == Tok::Name && Peek().text == w; }

  // Counts one level of nesting for as long as it lives.
  class Nested {
   public:
    // Tied to scope, so each return, including the early ones on failure, lowers the count again.
    explicit Nested(int& depth) : depth_(depth) { ++depth_; }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    bool TooDeep() const { return depth_ > kMaxNesting; }

   private:
    int& depth_;
  };

  // "and", "or" and "not" are operators where an operator may stand.
  std::optional<Expr> ParseOr() {
    // Parentheses, predicates and not() all come back through ParseOr, so counting here bounds the
    // recursion. The outermost call takes one level itself: 199 nested parentheses pass and 200
    // fail.
    const Nested level(depth_);
    if (level.TooDeep()) return std::nullopt;
    auto left = ParseAnd();
    if (!left) return std::nullopt;
    // Words are tested only after a complete operand, so an element may itself be named "or": in
    // "or or or" the outer two are steps and the middle one is the operator.
    while (Peek().kind == Tok::Or || IsWord("or")) {
      Next();
      auto right = ParseAnd();
      if (!right) return std::nullopt;
      // No parentheses are needed around the parts, because "and" binds tighter than "or" in XPath
      // too, and those written in the pattern are kept by ParsePathExpr.
      left = Expr{left->text + " or " + right->text, Kind::Other};
    }
    return left;
  }

  std::optional<Expr> ParseAnd() {
    auto left = ParseNot();
    if (!left) return std::nullopt;
    while (Peek().kind == Tok::And || IsWord("and")) {
      Next();
      auto right = ParseNot();
      if (!right) return std::nullopt;
      left = Expr{left->text + " and " + right->text, Kind::Other};
    }
    return left;
  }

  // Takes a single comparison as its operand, so "$not$ a $and$ b" becomes "not(a) and b".
  std::optional<Expr> ParseNot() {
    if (Accept(Tok::Not)) {
      // A chain of $not$ calls itself without passing through ParseOr, so it has to count its own
      // levels.
      const Nested level(depth_);
      if (level.TooDeep()) return std::nullopt;
      auto operand = ParseNot();
      if (!operand) return std::nullopt;
      return Expr{"not(" + operand->text + ")", Kind::Other};
    }
    return ParseCompare();
  }

  static std::string Fold(const std::string& text) {
    return std::string("translate(") + text + ",'" + kUpper + "','" + kLower + "')";
  }

  // Calls an extension function. Whoever evaluates the result must have the prefix bound and the
  // function registered, or the expression cannot run.
  static std::string Value(const std::string& nodes) {
    return std::string(kXslValuePrefix) + ":" + kXslValueFunction + "(" + nodes + ")";
  }

  // Turns an operator around for swapped operands: "5 < a" says the same as "a > 5". The operators
  // = and != read the same both ways.
  static std::string Mirror(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
  }

  // Allows one comparison per level. In "a = b = c" the second operator stays unread and the
  // translation fails, unless parentheses make it a level of its own.
  std::optional<Expr> ParseCompare() {
    auto left = ParseUnion();
    if (!left) return std::nullopt;
    if (Peek().kind != Tok::Compare) return left;
    const Token token = Next();
    auto right = ParseUnion();
    if (!right) return std::nullopt;
    std::string op = token.text;
    // Ordering compares numbers, for which case does not matter.
    const bool fold = token.folded && (op == "=" || op == "!=");
    auto side = [fold](const std::string& text) { return fold ? Fold(text) : text; };
    // Brings the node set to the left, so that the filter below needs only one form.
    if (left->kind != Kind::NodeSet && right->kind == Kind::NodeSet) {
      std::swap(left, right);
      op = Mirror(op);
    }
    // The result is a filtered set, true when any node is left. "5 $lt$ price" becomes (price)[V >
    // 5], where V is the value call on the current node. The parentheses let the filter cover a
    // whole union, as in (a | b)[V = 1]; without them it would apply to b alone.
    if (left->kind == Kind::NodeSet && right->kind != Kind::NodeSet) {
      // Any node of the set: filter the set by the comparison of each node's value.
      return Expr{"(" + left->text + ")[" + side(Value(".")) + " " + op + " " + side(right->text) + "]", Kind::Other};
    }
    // With node sets on both sides no filter is built: each set goes whole to the value function,
    // and the two results are compared.
    if (left->kind == Kind::NodeSet) {
      return Expr{side(Value(left->text)) + " " + op + " " + side(Value(right->text)), Kind::Other};
    }
    return Expr{side(left->text) + " " + op + " " + side(right->text), Kind::Other};
  }

  std::optional<Expr> ParseUnion() {
    auto left = ParsePathExpr();
    if (!left) return std::nullopt;
    while (Accept(Tok::Union)) {
      auto right = ParsePathExpr();
      if (!right) return std::nullopt;
      left = Expr{left->text + " | " + right->text, Kind::NodeSet};
    }
    return left;
  }

  // A literal holding a double quote was enclosed in single quotes, so it contains none of those,
  // and one of the two forms always fits.
  static std::string Quote(const std::string& text) {
    return text.find('"') == std::string::npos ? "\"" + text + "\"" : "'" + text + "'";
  }

  std::optional<Expr> ParsePathExpr() {
    // The reference stays valid across Next, since the token vector does not change after
    // construction.
    const Token& t = Peek();
    if (t.kind == Tok::Literal) return Expr{Quote(Next().text), Kind::Literal};
    if (t.kind == Tok::Number) return Expr{Next().text, Kind::Number};
    if (t.kind == Tok::LParen) {
      Next();
      auto inner = ParseOr();
      if (!inner || !Accept(Tok::RParen)) return std::nullopt;
      Expr e{"(" + inner->text + ")", inner->kind};
      // Only a node set in parentheses may take predicates and a further path: "(a|b)[0]/c"
      // becomes "(a | b)[1]/c". After other kinds a following bracket stays unread and makes the
      // translation fail.
      if (e.kind == Kind::NodeSet) {
        if (!ParsePredicates(&e.text)) return std::nullopt;
        if (Peek().kind == Tok::Slash || Peek().kind == Tok::SlashSlash) {
          const bool deep = Next().kind == Tok::SlashSlash;
          std::string rest;
          if (!ParseRelativePath(&rest)) return std::nullopt;
          e.text += (deep ? "//" : "/") + rest;
        }
      }
      return e;
    }
    // A name before a parenthesis is a function unless it is a node test, which belongs to a path,
    // as in "text()".
    if (t.kind == Tok::Name && Peek(1).kind == Tok::LParen && !IsNodeTest(t.text)) return ParseFunction();
    std::string path;
    if (!ParseLocationPath(&path)) return std::nullopt;
    return Expr{path, Kind::NodeSet};
  }

  // These names must match the branches of ParseStep; one listed only here would be sent there and
  // refused.
  static bool IsNodeTest(const std::string& name) {
    return name == "text" || name == "node" || name == "comment" || name == "pi" || name == "cdata" ||
           name == "textnode" || name == "element" || name == "attribute";
  }

  // The information methods that stand alone in an expression.
  std::optional<Expr> ParseFunction() {
    // The caller has already seen the name and the opening parenthesis, so both are taken without
    // a check.
    const std::string name = Next().text;
    Next();  // (
    if (name == "not") {
      auto operand = ParseOr();
      if (!operand || !Accept(Tok::RParen)) return std::nullopt;
      return Expr{"not(" + operand->text + ")", Kind::Other};
    }
    // Apart from not, these methods take no arguments.
    if (!Accept(Tok::RParen)) return std::nullopt;
    // Counts from 0, so "a[index() $lt$ 2]" becomes "a[(position()-1) < 2]" and keeps the first
    // two. The kind Number lets ParsePredicates treat a bare [index()] as a truth value.
    if (name == "index") return Expr{"(position()-1)", Kind::Number};
    if (name == "end") return Expr{"(position()=last())", Kind::Other};
    if (name == "nodeName") return Expr{"name()", Kind::Other};
    if (name == "value") return Expr{Value("."), Kind::Other};
    return std::nullopt;
  }

  bool ParseLocationPath(std::string* out) {
    if (Accept(Tok::Slash)) {
      *out = "/";
      // A slash alone is the document root and a complete path, so a step is parsed only if one
      // begins here. After a double slash a step is required.
      if (StartsStep()) {
        std::string rest;
        if (!ParseRelativePath(&rest)) return false;
        *out += rest;
      }
      return true;
    }
    if (Accept(Tok::SlashSlash)) {
      std::string rest;
      if (!ParseRelativePath(&rest)) return false;
      *out = "//" + rest;
      return true;
    }
    return ParseRelativePath(out);
  }

  // Looks ahead without consuming. It must accept the same beginnings as ParseStep, or a path
  // after a leading slash would be cut off.
  bool StartsStep() const {
    switch (Peek().kind) {
      case Tok::Dot:
      case Tok::DotDot:
      case Tok::At:
      case Tok::Star:
        return true;
      case Tok::Name:
        return Peek(1).kind != Tok::LParen || IsNodeTest(Peek().text);
      default:
        return false;
    }
  }

  // Each separator demands a step after it, so "a/" fails: ParseStep meets End.
  bool ParseRelativePath(std::string* out) {
    if (!ParseStep(out)) return false;
    while (Peek().kind == Tok::Slash || Peek().kind == Tok::SlashSlash) {
      *out += Next().kind == Tok::SlashSlash ? "//" : "/";
      if (!ParseStep(out)) return false;
    }
    return true;
  }

  // Takes one step with its predicates and appends its XPath form. On failure out may hold part of
  // a path, but the failure is passed up and that text is dropped.
  bool ParseStep(std::string* out) {
    const Token t = Next();
    std::string step;
    switch (t.kind) {
      case Tok::Dot:
        // The long form is needed because XPath allows no predicate after "." or "..": ".[0]" has
        // to become "self::node()[1]".
        step = "self::node()";
        break;
      case Tok::DotDot:
        step = "parent::node()";
        break;
      case Tok::Star:
        step = "*";
        break;
      case Tok::At: {
        const Token n = Next();
        if (n.kind == Tok::Star) {
          step = "@*";
        } else if (n.kind == Tok::Name) {
          step = "@" + n.text;
        } else {
          return false;
        }
        break;
      }
      case Tok::Name:
        if (Peek().kind == Tok::LParen) {
          Next();
          if (!Accept(Tok::RParen)) return false;
          // XPath has no separate test for CDATA sections, so cdata() selects ordinary text as
          // well.
          if (t.text == "text" || t.text == "textnode" || t.text == "cdata") {
            step = "text()";
          } else if (t.text == "node") {
            step = "node()";
          } else if (t.text == "comment") {
            step = "comment()";
          } else if (t.text == "pi") {
            step = "processing-instruction()";
          } else if (t.text == "element") {
            step = "*";
          } else if (t.text == "attribute") {
            step = "@*";
          } else {
            return false;
          }
        } else {
          step = t.text;
        }
        break;
      default:
        return false;
    }
    // A changed length after ParsePredicates tells that at least one predicate was added.
    const size_t bare = step.size();
    if (!ParsePredicates(&step)) return false;
    // Keep the short forms where no predicate follows, for readable output.
    if (step.size() == bare && (t.kind == Tok::Dot || t.kind == Tok::DotDot)) step = t.kind == Tok::Dot ? "." : "..";
    *out += step;
    return true;
  }

  // Accepts plain digits, at most nine of them, which keeps the conversion and the added 1 well
  // within range. Signs and fractions are refused, so "a[-1]" and "a[1.5]" do not translate.
  static bool IsIndex(const std::string& number) {
    if (number.empty()) return false;
    for (char c : number)
      if (!IsDigit(static_cast<unsigned char>(c))) return false;
    return number.size() < 10;
  }

  bool ParsePredicates(std::string* out) {
    while (Accept(Tok::LBracket)) {
      // A subscript counts from 0; XPath positions count from 1.
      if (Peek().kind == Tok::Number && Peek(1).kind == Tok::RBracket) {
        // "item[2]", the third item, becomes "item[3]". This holds only for a number alone between
        // the brackets; everything else goes through ParseOr.
        const std::string n = Next().text;
        Next();
        if (!IsIndex(n)) return false;
        *out += "[" + std::to_string(std::stoll(n) + 1) + "]";
        continue;
      }
      // XPath reads a bare number in a predicate as a position. "a[(1)]" therefore becomes
      // "a[boolean((1))]", which keeps every a instead of the first.
      auto e = ParseOr();
      if (!e || !Accept(Tok::RBracket)) return false;
      // Any other number in a filter is a truth value, not a position.
      *out += e->kind == Kind::Number ? "[boolean(" + e->text + ")]" : "[" + e->text + "]";
    }
    return true;
  }

  // Ends with End and is not changed after construction; Peek and Next depend on both.
  std::vector<Token> toks_;
  size_t pos_ = 0;
  // Levels open at this moment, not a total, so many groups side by side do not use up the limit.
  int depth_ = 0;
};

}  // namespace

// Writes xpath only on success. "book[price $lt$ 10][0]/title" becomes book[(price)[V <
// 10]][1]/title, with V for the value call on the current node. An empty pattern holds only End,
// where no step can begin, and returns false.
bool TranslateXslPattern(std::string_view pattern, std::string* xpath) {
  std::vector<Token> tokens;
  if (!Tokenize(pattern, &tokens)) return false;
  auto result = Translator(std::move(tokens)).Run();
  if (!result || result->empty()) return false;
  *xpath = std::move(*result);
  return true;
}

}  // namespace kv::xml
