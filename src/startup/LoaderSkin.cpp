// loader.skin: the skin folder's look for the loader window. Line 3 names
// the picture; every later line of exactly 12 fields places one of the two
// labels ("dwver" or "status" in field 10).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/pictures/Picture.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "startup/LoaderForm.h"

namespace dw {
namespace {

// The field without its first and last character, whatever they are.
std::string_view Unquoted(std::string_view field) {
  return field.size() < 2 ? std::string_view{} : field.substr(1, field.size() - 2);
}

int Pixels(std::string_view field) { return num::ToInt32(num::LeadingNumber(field)).value_or(0); }

// red + green * 256 + blue * 65536; none when a part is not a number or the
// sum leaves 32 bits.
std::optional<int32_t> TextColour(std::string_view r, std::string_view g, std::string_view b) {
  auto part = [](std::string_view f) -> std::optional<int64_t> {
    auto n = num::StrictNumber(f);
    if (!n) return std::nullopt;
    auto v = num::ToInt32(*n);
    if (!v) return std::nullopt;
    return *v;
  };
  auto red = part(r), green = part(g), blue = part(b);
  if (!red || !green || !blue) return std::nullopt;
  const int64_t sum = *red + *green * 256 + *blue * 65536;
  if (sum < INT32_MIN || sum > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(sum);
}

platform::Alignment AlignmentOf(std::string_view field) {
  const std::string a = text::ToLower(Unquoted(field));
  if (a == "right" || a == "scroll-right") return platform::Alignment::Right;
  if (a == "center" || a == "scroll-center") return platform::Alignment::Center;
  return platform::Alignment::Left;
}

// Applies one label line to the current label; false ends the reading.
bool ApplyLabelLine(LoaderForm& loader, const std::vector<std::string_view>& f, platform::Label*& current) {
  const std::string which = text::ToLower(f[10]);
  if (which == "\"dwver\"") current = &loader.VersionLabel();
  if (which == "\"status\"") current = &loader.StatusLabel();
  if (!current) return false;

  current->SetBounds(Pixels(f[1]), Pixels(f[2]), Pixels(f[3]), Pixels(f[4]));
  auto colour = TextColour(f[5], f[6], f[7]);
  if (!colour) return false;
  current->SetForeColour(static_cast<uint32_t>(*colour));

  const bool comma = app().shell.DecimalComma;
  std::string size(f[8]);
  if (comma) std::replace(size.begin(), size.end(), '.', ',');
  auto points = num::StrictNumber(size, comma);
  auto whole = points ? num::ToInt16(*points) : std::nullopt;
  if (!whole) return false;

  platform::FontSpec font = current->Font();
  font.size = *whole;
  std::string name(Unquoted(f[9]));
  if (name.size() >= 2 && text::IEquals(std::string_view(name).substr(name.size() - 2), ":B")) {
    name.resize(name.size() - 2);
    font.bold = true;  // only ever switched on here
  }
  font.name = std::string(text::TrimSpaces(name));
  current->SetFont(font);
  current->SetAlign(AlignmentOf(f[11]));
  return true;
}

}  // namespace

void LoadLoaderSkin(LoaderForm& loader) {
  const std::string& folder = app().shell.skinpath;
  auto path = paths::Resolve(folder + "loader.skin");
  if (!path || !paths::FileExists(*path)) return;
  auto lines = text::ReadLines(*path);
  if (!lines || lines->size() < 3) return;

  const std::string pictureName(text::SplitAt((*lines)[2], ',')[0]);
  auto picturePath = paths::Resolve(folder + paths::ToSlashes(pictureName));
  if (!picturePath) return;
  platform::PictureLoad picture = platform::LoadPicture(*picturePath, platform::PictureMode::KeyColour);
  if (!picture.Ok()) picture = platform::LoadPicture(*picturePath, platform::PictureMode::Alpha);
  platform::Form* form = loader.Window();
  if (!picture.Ok() || !form) return;
  form->SetBounds(form->Left(), form->Top(), picture.picture.Width(), picture.picture.Height());
  form->Picture() = std::move(picture.picture);
  form->Refresh();
  loader.Centre();

  platform::Label* current = nullptr;
  for (size_t i = 3; i < lines->size(); ++i) {
    const auto fields = text::SplitAt((*lines)[i], ',');
    if (fields.size() != 12) continue;
    if (!ApplyLabelLine(loader, fields, current)) return;
  }
}

}  // namespace dw
