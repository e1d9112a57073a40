/*
 * Finds a text box by its tag and moves its text out; a search without a match passes through as
 * empty text.
 */
#include "phone/TypedNumberBox.h"

#include <string_view>

#include "shell/Text.h"

namespace dw {
namespace {

// Must stay lower case: only the box's tag is lowered before the compare.
constexpr std::string_view kTypedNumberBoxTag = "number_manual_rozed";

bool IsTypedNumberBox(const platform::TextBox* box) {
  return box && text::ToLower(box->Tag) == kTypedNumberBoxTag;
}

}  // namespace

platform::TextBox* TypedNumberBox(SkinForm* screen, bool nonEmpty) {
  if (!screen) return nullptr;
  for (platform::TextBox* box : screen->txt)
    if (IsTypedNumberBox(box) && (!nonEmpty || !box->Text().empty())) return box;
  return nullptr;
}

std::string TakeTypedNumber(platform::TextBox* box) {
  if (!box) return {};
  std::string typed = box->Text();
  // Cleared only after the copy above, or the number would be lost.
  box->SetText("");
  return typed;
}

}  // namespace dw
