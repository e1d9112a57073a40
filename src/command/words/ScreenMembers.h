#pragma once
// The issuing screen's members as the one-word stage's context words need
// them. A member the screen lacks throws: the word's handler ends there,
// keeping what it changed, and the command goes on as not taken.
#include <string_view>

#include "shell/ScreenHandle.h"

namespace dw {

class TouchList;
class SkinForm;
namespace platform {
class TextBox;
}

namespace screenmember {

// True when the issuing screen is loaded and its tag is exactly tag.
bool IsOn(const ScreenHandle& screen, std::string_view tag);
// The issuing screen itself.
SkinForm& Form(const ScreenHandle& screen);
// Its text box i, or its browser list.
platform::TextBox& TextBox(const ScreenHandle& screen, int index);
TouchList& BrowserList(const ScreenHandle& screen);

}  // namespace screenmember
}  // namespace dw
