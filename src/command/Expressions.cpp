/*
 * Works out the arithmetic of a text by recursive descent. EvaluateExpression removes the spaces
 * and hands the text to Eval, which cuts it at its loosest operators; Combine folds the parts from
 * left to right. A part with no operator outside brackets goes to Single, which strips a bracket
 * or sign, runs a function, or leaves the rest to Term. One Evaluator serves one evaluation, since
 * its flags for depth and for the logged note are not reset.
 */
#include "command/Expressions.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A lower level binds more loosely and is split first; 0 means the character is no operator. So
// "10%2*3" is 10%6, which gives 4.
int Level(char c) {
  switch (c) {
    case '+': case '-': return 4;
    case '%': return 5;
    case '\\': return 6;
    case '*': case '/': case '&': case '|': return 8;
    case '^': return 9;
    default: return 0;
  }
}

// Anything that is not a real number (a failed operation) counts as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

std::optional<int32_t> Whole(double v) { return num::ToInt32(v); }

double Combine(char op, double l, double r) {
  switch (op) {
    case '^': return Finite(std::pow(l, r));
    case '*': return Finite(l * r);
    case '/': return r == 0 ? 0.0 : Finite(l / r);
    case '+': return Finite(l + r);
    case '-': return Finite(l - r);
    case '\\': return num::IntDiv(l, r).value_or(0);
    default: break;
  }
  // The remaining operators work on 32-bit integers; an operand that does not convert makes the
  // result 0.
  const std::optional<int32_t> a = Whole(l), b = Whole(r);
  if (!a || !b) return 0.0;
  switch (op) {
    case '%':
      // INT_MIN % -1 overflows in C++; its remainder is 0 anyway.
      if (*b == 0 || *b == -1) return 0.0;
      return *a % *b;
    // Bitwise, yet usable as a logical test: "true" is -1, all bits set, so "true&6" gives 6.
    case '&': return *a & *b;
    case '|': return *a | *b;
    default: return 0.0;
  }
}

double Term(std::string_view t) {
  if (text::IEquals(t, "true")) return -1.0;
  if (text::IEquals(t, "false")) return 0.0;
  return num::StrictNumber(t, app().shell.DecimalComma).value_or(0.0);
}

// Both sides are read straight from the text and not through Eval, so a formula inside is not
// worked out. ">(5;3)" gives 1; without a ";" the second side is 0. True is 1 here, not the -1 of
// the word "true".
double Compare(std::string_view name, std::string_view arg) {
  const size_t semi = arg.find(';');
  const double a = num::LeadingNumber(arg.substr(0, semi));
  const double b = semi == std::string_view::npos ? 0.0 : num::LeadingNumber(arg.substr(semi + 1));
  bool r = false;
  if (name == ">") r = a > b;
  else if (name == ">=") r = a >= b;
  else if (name == "<") r = a < b;
  else r = a <= b;
  return r ? 1.0 : 0.0;
}

double StrComp(std::string_view arg) {
  if (arg.starts_with('"')) {
    // Two quoted texts: k is the closing quote of the first, and k + 2 skips to the opening quote
    // of the second. Both keep their quotes, so "a";"A" compares equal, ignoring case.
    const size_t k = arg.size() > 1 ? arg.find("\";\"", 1) : std::string_view::npos;
    const std::string_view first = k == std::string_view::npos ? std::string_view{} : arg.substr(0, k + 1);
    const size_t from = k == std::string_view::npos ? 1 : k + 2;
    const std::string_view second = from <= arg.size() ? arg.substr(from) : std::string_view{};
    return text::IEquals(first, second) ? 1.0 : 0.0;
  }
  const size_t k = arg.size() > 1 ? arg.find(";\"", 1) : std::string_view::npos;
  if (k == std::string_view::npos) return 0.0;  // no label code: the operation fails
  const std::string code(arg.substr(0, k));
  // The first part is a label code, and the text its hook returns is compared. Without a hook the
  // label is empty and equals only an empty second part.
  const auto& labelText = app().command.Hooks.LabelText;
  const std::string label = labelText ? labelText(code, "") : std::string{};
  const size_t end = arg.find(';', k + 1);
  std::string second(arg.substr(k + 1, end == std::string_view::npos ? std::string_view::npos : end - k - 1));
  std::erase(second, '"');
  return text::IEquals(label, second) ? 1.0 : 0.0;
}

class Evaluator {
 public:
  explicit Evaluator(std::string_view original) : original_(original) {}

  // Some part lay deeper than the bound: the whole answer is worthless.
  bool TooDeep() const { return tooDeep_; }

  // The operands of the loosest operator level are read left to right and
  // folded, which is what splitting at its last operator would give; a flat
  // chain of any length so costs one level, not one per operator.
  double Eval(std::string_view t, int depth) {
    // Once set, the flag makes every further Eval return 0 at once, so the recursion unwinds
    // quickly.
    if (depth > kMaxExpressionDepth) tooDeep_ = true;
    if (t.empty() || tooDeep_) return 0.0;
    std::vector<size_t> splits;
    int best = 0, parens = 0;
    bool afterOperator = true;
    for (size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      if (c == '(') {
        ++parens;
        afterOperator = true;
      } else if (c == ')') {
        if (--parens < 0) Note("Too many )s in '");
        afterOperator = false;
      } else if (parens == 0 && Level(c) != 0) {
        // A plus or minus at the start or after another operator belongs to the operand. In "2*-3"
        // only "*" splits, and "-2^2" is (-2)^2, which gives 4.
        const bool sign = (c == '+' || c == '-') && afterOperator;
        afterOperator = true;
        if (sign) continue;
        // A looser operator discards the splits found so far. In "2*3+4*5" the "+" replaces the
        // first "*", and the second "*" is ignored, leaving 6+20.
        if (best == 0 || Level(c) < best) {
          best = Level(c);
          splits.clear();
        }
        if (Level(c) == best) splits.push_back(i);
      } else {
        afterOperator = false;
      }
    }
    if (parens > 0) Note("Missing ) in '");
    if (splits.empty()) return Single(t, depth);
    // Folding from the left makes "10-4-3" 3 and "2^3^2" 64. An empty operand counts as 0, so "5*"
    // gives 0.
    double value = Eval(t.substr(0, splits[0]), depth + 1);
    for (size_t k = 0; k < splits.size(); ++k) {
      const size_t from = splits[k] + 1, to = k + 1 < splits.size() ? splits[k + 1] : t.size();
      value = Combine(t[splits[k]], value, Eval(t.substr(from, to - from), depth + 1));
    }
    return value;
  }

 private:
  double Single(std::string_view t, int depth) {
    // Eval has already split a text such as "(1)+(2)", so here the outer brackets can come off.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') return Eval(t.substr(1, t.size() - 2), depth + 1);
    if (t.front() == '-') return Finite(-Eval(t.substr(1), depth + 1));
    if (t.front() == '+') return Eval(t.substr(1), depth + 1);
    const size_t open = t.find('(');
    // The shortest call accepted has six characters, such as "sin(1)". Angles are in radians, and
    // a name not listed below falls through to Term.
    if (t.back() == ')' && t.size() > 5 && open != std::string_view::npos) {
      const std::string name = text::ToLower(t.substr(0, open));
      const std::string_view arg = t.substr(open + 1, t.size() - open - 2);
      if (name == "sin") return Finite(std::sin(Eval(arg, depth + 1)));
      if (name == "cos") return Finite(std::cos(Eval(arg, depth + 1)));
      if (name == "tan") return Finite(std::tan(Eval(arg, depth + 1)));
      if (name == "sqr") {
        const double v = Eval(arg, depth + 1);
        return v < 0 ? 0.0 : std::sqrt(v);
      }
      if (name == ">" || name == ">=" || name == "<" || name == "<=") return Compare(name, arg);
      if (name == "strcomp") return StrComp(arg);
    }
    return Term(t);
  }

  // The parenthesis errors stay inside the evaluator; the debug log keeps
  // them once per evaluation.
  void Note(std::string_view what) {
    if (noted_) return;
    noted_ = true;
    WriteDebugLog("EvaluateExpression: " + std::string(what) + std::string(original_) + "'");
  }

  std::string_view original_;
  bool noted_ = false;
  bool tooDeep_ = false;
};

}  // namespace

double EvaluateExpression(std::string_view Text) {
  if (Text.size() > kMaxExpressionBytes) {
    WriteDebugLog("WARNING! EvaluateExpression: the text is " + std::to_string(Text.size()) + " bytes, more than " +
                  std::to_string(kMaxExpressionBytes) + "; the expression gives 0");
    return 0.0;
  }
  std::string compact(Text);
  // The parts passed to Eval are views into this string, so it must stay unchanged until Eval
  // returns.
  std::erase(compact, ' ');
  Evaluator evaluator(Text);
  const double value = evaluator.Eval(compact, 0);
  if (!evaluator.TooDeep()) return value;
  WriteDebugLog("WARNING! EvaluateExpression: nested deeper than " + std::to_string(kMaxExpressionDepth) +
                " levels; the expression gives 0");
  return 0.0;
}

}  // namespace dw
