/*
 * Picks what lies under a base picture by trying up to three texts in turn and stopping at the
 * first that is settled, meaning a colour text or an existing file. The winner then becomes either
 * a file or a fill.
 */
#include "skin/SkinBackground.h"

#include <optional>

#include "shell/App.h"
#include "shell/Colour.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

bool IsColourText(const std::string& b) { return text::IStartsWith(b, "rgb"); }

// The existing file b names (a full path, or relative to the working folder).
std::optional<std::string> BackgroundFile(const std::string& b) {
  if (b.empty()) return std::nullopt;
  const auto found = paths::Resolve(paths::MapDrive(b, app().shell.drivemap));
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

// Only the "rgb" prefix is tested here, so a malformed colour still ends the search and
// "defaultbg" is not tried.
bool Settled(const std::string& b) { return IsColourText(b) || BackgroundFile(b).has_value(); }

}  // namespace

SkinBackground ChooseSkinBackground() {
  const VariableStore& vars = app().shell.Variables;
  std::string b = vars.Get("background").value_or("");
  if (!Settled(b)) {
    if (auto folder = vars.Get("backgroundspath")) b = *folder + b;
  }
  if (!Settled(b)) {
    if (auto fallback = vars.Get("defaultbg")) b = *fallback;
  }
  if (!Settled(b)) b.clear();

  SkinBackground chosen;
  if (IsColourText(b)) {
    const auto colour = ParseColour(b);
    // The value gets full alpha: "RGBFF8000" fills with 0xFFFF8000.
    if (colour && colour->form == ColourForm::Rgb) chosen.Fill = 0xFF000000u | colour->value;
  } else if (auto file = BackgroundFile(b)) {
    chosen.File = *file;
  }
  return chosen;
}

}  // namespace dw
