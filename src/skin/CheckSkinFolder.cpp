/*
 * Looks for general.ini and the main menu skin, then reads the skin's opening lines and looks up
 * the pictures they name. The first test to fail ends the check and gives its reason. The skin's
 * lines are taken one after another, so the order of the reads matters.
 */
#include "skin/CheckSkinFolder.h"

#include "shell/Paths.h"
#include "shell/Text.h"
#include "skin/FileInFolder.h"
#include "skin/PictureList.h"
#include "skin/SkinLoader.h"
#include "skin/SkinText.h"

namespace dw {
namespace {

// The loader's list of missing pictures (one per line) as one line.
std::string OnOneLine(const std::string& list) {
  std::string line;
  for (const std::string& name : text::SplitLines(list)) {
    // Empty entries are dropped, so "a.png", "" and "b.png" give "a.png, b.png".
    if (name.empty()) continue;
    if (!line.empty()) line += ", ";
    line += name;
  }
  return line;
}

}  // namespace

std::optional<std::string> CheckSkinFolder(const std::string& skinFolder) {
  const std::string folder = paths::ToSlashes(skinFolder);
  if (!FileInFolder(folder, "general.ini")) return "general.ini not found";
  auto file = FileInFolder(folder, kMainMenuSkin);
  if (!file) return std::string(kMainMenuSkin) + " not found";

  SkinText skinText(text::ReadText(*file).value_or(std::string()), SkinText::kMaxBytes, kMainMenuSkin);
  auto header = skinText.CutLine();
  if (!header || !IsSkinHeader(*header)) return std::string(kMainMenuSkin) + " has no skin header";
  // Without this read the name would be taken for the picture line, which comes third.
  skinText.NextLine();  // the skin's name
  const std::string missing = MissingSkinPictures(skinFolder, SplitPictureList(skinText.NextLine()));
  if (!missing.empty()) return "missing skin pictures: " + OnOneLine(missing);
  return std::nullopt;
}

}  // namespace dw
