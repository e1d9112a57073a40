#pragma once
// The label resolver: turns a label code and its format into the text to
// show. The one entry point for the screen refresh, the heartbeat, outside
// requests, the expression evaluator and the automation object.
#include <string>

namespace dw {

// The text for the code. Never fails: an unknown code, a family with
// nothing to show or a value that cannot be computed adds nothing, and the
// text built so far stands.
std::string GetLabelText(const std::string& code, const std::string& format);

// The code after its "byvar;" selection: "byvar;" name ";" alt0 "<<" alt1
// ... becomes the alternative the variable name picks ("false" or missing
// 0, "true" 1, else its leading number rounded); the code stays as it is
// when that alternative does not exist.
std::string SelectByVariable(const std::string& code);

// Makes GetLabelText the dispatcher's label text and SetLabelByTag the
// heartbeat's label service.
void InstallLabelServices();

}  // namespace dw
