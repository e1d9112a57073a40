#include "skin/SkinLoader.h"

#include <optional>

#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "platform/loop/StopSignals.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/FileInFolder.h"
#include "skin/SkinFolderSettings.h"
#include "skin/PictureList.h"
#include "skin/SkinLines.h"
#include "skin/SkinPictures.h"
#include "skin/SkinText.h"

namespace dw {

namespace {

constexpr int16_t kLargestDimmerLevel = 85;
// The name line's first nine characters are a label of any kind.
constexpr size_t kNameLabelChars = 9;

void ShowLoadError(const std::string& skinFile, const std::string& message) {
  app().draw.Dimmer.ErrorScr("Dashwright screen loading error!", "While loading: " + skinFile, message, -1);
}

// The main menu reads the skin folder's settings; its general.ini sets the
// geometry every other screen copies.
void ReadFolderSettings(const std::string& folder, const std::string& generalIni, SkinForm& screen) {
  SkinLoaderHooks& hooks = app().skin.Hooks;
  WriteDebugLog("LoadSkin: " + app().shell.skinpath);
  Step("LoadSkin", [&] { ReadGeneralIni(generalIni, screen); });
  Step("LoadSkin", [&] { hooks.LoadExecTable(""); });
  if (auto table = FileInFolder(folder, "ExecTBL.INI")) Step("LoadSkin", [&] { hooks.LoadExecTable(*table); });
  if (FileInFolder(folder, "Skin.INI")) Step("LoadSkin", [] { LoadSkinIni(); });
  Step("LoadSkin", [&] { hooks.LoadSkinDirPlugins(); });
}

void CopyMainMenuGeometry(SkinForm& screen) {
  const SkinForm& menu = *app().screen.Screens.at(0);
  screen.OW = menu.OW;
  screen.OH = menu.OH;
  screen.W = menu.W;
  screen.H = menu.H;
  screen.PosX = menu.PosX;
  screen.PosY = menu.PosY;
  screen.Window().SetBounds(menu.Window().Bounds().x, menu.Window().Bounds().y, menu.Window().Width(),
                            menu.Window().Height());
}

// The dimmer level from the variable "dimmerlevel", when it is a level.
void TakeDimmerLevel() {
  auto v = app().shell.Variables.Get("dimmerlevel");
  if (!v) return;
  auto level = num::ToInt16(num::LeadingNumber(*v));
  if (level && *level >= 0 && *level <= kLargestDimmerLevel) app().skin.dimmerlevel = *level;
}

void ScreenDefaults(SkinForm& screen) {
  Step("LoadSkin", TakeDimmerLevel);
  screen.Effect = app().shell.transition;
  screen.EffectIn = -1;
  screen.TransTime = app().shell.transitiontime;
  screen.ForceEffects = false;
}

// "/SHOWWIDTH=" and "/SHOWHEIGHT=" anywhere in the text, before any line is
// read; the window's width waits for the completion.
void SizeSettings(SkinForm& screen, std::string_view text) {
  if (auto w = SizeSetting(text, "/SHOWWIDTH=")) screen.W = *w;
  if (auto h = SizeSetting(text, "/SHOWHEIGHT=")) {
    screen.H = *h;
    platform::Form& win = screen.Window();
    win.SetBounds(win.Left(), win.Top(), win.Width(), *h);
  }
}

// The name line from its tenth character on.
std::string NameOf(std::string_view line) {
  size_t i = 0;
  for (size_t chars = 0; i < line.size() && chars < kNameLabelChars; ++chars) {
    ++i;
    while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(line.substr(i));
}

// The window takes the base picture's width scaled to the shown size and,
// unless "/POSX=" fixed its place, is centred in the shown width.
void Complete(SkinForm& screen, const std::string& skinFile) {
  platform::Form& win = screen.Window();
  Step("LoadSkin", [&] {
    const int32_t base = screen.DCPic(3).Width();
    if (base <= 0 || screen.OW == 0) return;
    auto width = num::ToInt32(static_cast<double>(screen.W) * base / screen.OW);
    if (width) win.SetBounds(win.Left(), win.Top(), *width, win.Height());
  });
  if (screen.PosX >= 0) {
    auto left = num::ToInt32(screen.PosX + (static_cast<double>(screen.W) - win.Width()) / 2);
    if (left) win.SetBounds(*left, win.Top(), win.Width(), win.Height());
  }
  screen.Tag = text::ToLower(skinFile);
  screen.CurInList = -1;
}

}  // namespace

std::optional<std::vector<std::string>> SkinPictureNames(const std::string& skinFolder,
                                                        const std::string& skinFile) {
  auto file = FileInFolder(paths::ToSlashes(skinFolder), skinFile);
  if (!file) return std::nullopt;
  SkinText text(text::ReadText(*file).value_or(std::string()), SkinText::kMaxBytes, skinFile);
  auto header = text.CutLine();
  if (!header || !IsSkinHeader(*header)) return std::nullopt;
  text.NextLine();  // the name line
  return SplitPictureList(text.NextLine());
}

bool LoadSkin(const std::string& skinFolder, const std::string& skinFile, SkinForm& screen, bool silent) {
  const std::string folder = paths::ToSlashes(skinFolder);
  const bool mainMenu = skinFile == kMainMenuSkin;

  auto generalIni = mainMenu ? FileInFolder(folder, "general.ini") : std::nullopt;
  if (mainMenu && !generalIni) {
    WriteDebugLog("General.ini not found.");
    return false;
  }
  auto file = FileInFolder(folder, skinFile);
  if (!file) {
    WriteDebugLog(skinFile + " not found.");
    if (!silent) Step("LoadSkin", [&] { ShowLoadError(skinFile, skinFile + " not found."); });
    return false;
  }

  if (mainMenu) ReadFolderSettings(folder, *generalIni, screen);
  else Step("LoadSkin", [&] { CopyMainMenuGeometry(screen); });
  ScreenDefaults(screen);

  SkinText text(text::ReadText(*file).value_or(std::string()), SkinText::kMaxBytes, skinFile);
  SizeSettings(screen, text.Unread());

  auto header = text.CutLine();
  if (!header || !IsSkinHeader(*header)) return false;
  screen.Skin = NameOf(text.NextLine());
  if (!LoadSkinPictures(skinFolder, skinFile, screen, silent, text.NextLine())) return false;

  const SkinSource source{skinFolder, skinFile};
  while (text.More()) {
    // A stop signal cuts a long skin short: the shutdown starts at once.
    if (platform::StopRequested()) break;
    std::string line = text.NextLine();
    Step("LoadSkin", [&] { DispatchSkinLine(screen, source, text, line); });
  }
  Complete(screen, skinFile);
  if (mainMenu) app().skin.LoadedSkinPath = skinFolder;
  return true;
}

}  // namespace dw
