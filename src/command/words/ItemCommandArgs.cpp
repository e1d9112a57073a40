/*
 * Turns the split fields of a command into typed values and finds the screen to act on. The typed
 * readers go through Field, so a field past the end gives nullopt instead of a bad index.
 */
#include "command/words/ItemCommandArgs.h"

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw::itemargs {

std::optional<std::string_view> Field(const std::vector<std::string>& fields, size_t i) {
  // The view points into the caller's vector, which must outlive it.
  if (i < fields.size()) return fields[i];
  return std::nullopt;
}

std::optional<int> ItemNumber(const std::vector<std::string>& fields, size_t i) {
  const auto field = Field(fields, i);
  if (!field) return std::nullopt;
  // "40000" gives nothing, as 16 bits end at 32767.
  const auto n = num::ToInt16(num::LeadingNumber(*field));
  if (!n) return std::nullopt;
  return *n;
}

std::optional<std::string> ItemId(const std::vector<std::string>& fields, size_t i) {
  const auto field = Field(fields, i);
  if (!field) return std::nullopt;
  return text::ToLower(text::TrimSpaces(*field));
}

std::optional<bool> TruthValue(const std::vector<std::string>& fields, size_t i) {
  const auto field = Field(fields, i);
  if (!field) return std::nullopt;
  return num::ParseSwitch(*field, app().shell.DecimalComma);
}

SkinForm* Issuing(const ScreenHandle& screen) { return screen.Get(); }

SkinForm* LoadedScreen(std::string_view tag) {
  const ScreenState& s = app().screen;
  const int slot = FindScreen(tag);
  // The sign is tested before the cast, which would turn a negative slot into a huge index.
  if (slot < 0 || static_cast<size_t>(slot) >= s.Screens.size()) return nullptr;
  return s.Screens[static_cast<size_t>(slot)].Get();
}

}  // namespace dw::itemargs
