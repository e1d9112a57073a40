#pragma once
// The verbs that set variables: "setvar", "eval", "setvarbycode",
// "setvarbyind" and "setvarfrom". Each answers None (done).
#include <string>
#include <string_view>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// setvar;name;value: the value is the raw rest, with "++" as "||".
StageResult SetVarCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// eval;name;expression: the expression's number as text.
StageResult EvalCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setvarbycode;name;code;format: a label code's text in the quoted format.
StageResult SetVarByCodeCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setvarbyind;name;code: the indicator's state on the issuing screen.
StageResult SetVarByIndCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setvarfrom;source;a<<b<<c: the source's "<<" pieces go into a, b, c in
// turn; the last name takes every piece left over. A missing source
// changes nothing.
StageResult SetVarFromCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// A number as "eval" stores it: the shortest text that reads back as the
// same number, in exponent form when that is shorter ("1e+20"), with ","
// as the decimal separator when decimalComma. Never "-0".
std::string EvalNumberText(double value, bool decimalComma);

// Text with every "++" replaced by "||" (a chain cannot be written with
// "||" inside a command, which the dispatcher cuts there).
std::string PlusPlusAsChain(std::string_view text);

// A label code's text with the format wrapped in double quotes, as a
// label's format stands in a skin line; "" while no labels are installed.
// A failing label service fails the caller's step.
std::string QuotedFormatLabelText(const std::string& code, const std::string& format);

}  // namespace dw
