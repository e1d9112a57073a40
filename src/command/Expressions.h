#pragma once
// The "eval" command's arithmetic: a text such as (3+4)*2 becomes a number.
#include <string_view>

namespace dw {

// Splits at the loosest operator outside parentheses ("+ -", "%", "\",
// "* / & |", "^", each left-associative), else reads parentheses, signs,
// the functions sin, cos, tan, sqr, strcomp, > >= < <=, "TRUE"/"FALSE" or a
// number. A failing operation gives 0 and the evaluation goes on; it never
// fails towards its caller. A text longer than kMaxExpressionBytes gives 0,
// and so does one with any part nested deeper than kMaxExpressionDepth (a
// bracket, a sign, a function or a tighter operator level each count one;
// a chain of operators of one level counts once), each with one "WARNING! "
// line.
double EvaluateExpression(std::string_view Text);

inline constexpr size_t kMaxExpressionBytes = 16 * 1024;
inline constexpr int kMaxExpressionDepth = 1000;

}  // namespace dw
