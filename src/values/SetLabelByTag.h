#pragma once
// Writes a pushed value straight into a label of the current screen.
#include <string>

namespace dw {

// Sets the caption of the current screen's label whose code (before any
// ">>"), lower-cased, equals name; of several such labels the last. The
// label found is remembered and checked first next time. Nothing changes
// when no label carries the name or the caption already reads text.
void SetLabelByTag(const std::string& name, const std::string& text);

}  // namespace dw
