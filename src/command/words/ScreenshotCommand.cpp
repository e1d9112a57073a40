#include "command/words/ScreenshotCommand.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "draw/AlphaBitmap.h"
#include "platform/forms/Compositor.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {
namespace {

// The file a commanded name stands for in the data folder: file names are
// matched without regard to case, so an existing "Shot.BMP" is "shot.bmp".
std::string ShotPath(const std::string& name) {
  const std::string path = DataPath(name);
  return paths::Resolve(path).value_or(path);
}

// Why a commanded name cannot be a screenshot's file; nothing when it can.
std::optional<std::string> RefusedName(const std::string& name) {
  if (name.find_first_not_of(" \t") == std::string::npos) return "no file name given";
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    return "the name may not hold a folder: " + name;
  std::error_code ec;
  if (const std::string path = ShotPath(name); std::filesystem::is_directory(path, ec)) return path + " is a folder";
  return std::nullopt;
}

// A name that cannot be a file is the command's fault; a picture that
// cannot be made or written is the system's.
void LogRefusal(const std::string& why) { WriteDebugLog("WARNING! screenshot: " + why); }
void LogFailure(const std::string& why) { WriteDebugLog("ERROR: screenshot: " + why); }

}  // namespace

StageResult ScreenshotCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const SkinForm* screen = Screen.Get();
  if (f.size() < 2 || !screen || !app().runtime) return StageResult::None;
  if (const auto why = RefusedName(f[1])) {
    LogRefusal(*why);
    return StageResult::None;
  }
  AlphaBitmap picture;
  if (!picture.Create(screen->W, screen->H)) {
    LogFailure("no picture of " + std::to_string(screen->W) + " x " + std::to_string(screen->H) + " pixels");
    return StageResult::None;
  }
  // The screen's area of the display as it is composed now.
  const platform::Rect area{screen->PosX, screen->PosY, screen->W, screen->H};
  const auto display =
      platform::DeviceContext::Adopt(platform::Compositor::Capture(app().runtime->GetDesktop(), area, true));
  picture.LoadPictureBlt(display->Handle(), 0, 0);
  const std::string path = ShotPath(f[1]);
  if (!picture.SavePicture(path)) LogFailure("could not write " + path);
  return StageResult::None;
}

}  // namespace dw
