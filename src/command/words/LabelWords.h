#pragma once
// The verbs that change a screen's labels: "switchlabel", "setlabel",
// "setlabelcode", "setlabelcodeid" and "showlabel". Each ends the command
// (None); a field, label or screen that is missing makes its step do
// nothing, without a log line.
#include <functional>
#include <string>
#include <vector>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// switchlabel;n: label n of the issuing screen swaps its ">>" alternatives.
StageResult SwitchLabelCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setlabel;name;text: the current screen's label with that code shows the
// text; then the fields go to the custom GPS values.
StageResult SetLabelCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setlabelcode;n;code: label n of the issuing screen gets the code, which
// is the raw rest of the command (";" kept).
StageResult SetLabelCodeCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setlabelcodeid;id;code: every label of the issuing screen with that id
// gets the code (raw rest).
StageResult SetLabelCodeIdCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// showlabel;n;truth: the current screen's label control n is shown or hidden.
StageResult ShowLabelCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Where "setlabel" hands its split fields, so that an outside program can
// feed GPS values through "customfd..." codes. The navigation installs it;
// until then (and after an empty one is installed) the fields go nowhere.
using CustomGpsFieldService = std::function<void(const std::vector<std::string>& fields)>;
void InstallCustomGpsField(CustomGpsFieldService service);

}  // namespace dw
