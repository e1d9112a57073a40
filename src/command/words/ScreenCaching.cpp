#include "command/words/ScreenCaching.h"

#include <filesystem>
#include <vector>

#include "command/CommandFields.h"
#include "command/HandlerStages.h"
#include "command/words/ScreenChangeSteps.h"
#include "command/words/ScreenLoading.h"
#include "platform/forms/Form.h"
#include "platform/loop/StopSignals.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/MenuAndDimmer.h"
#include "skin/ScreenList.h"
#include "skin/SkinLoader.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The file that carries the custom list's items into the rebuilt screen.
std::string CarriedListFile() { return CachePath("~.txt"); }

// The slot that holds this very screen, or -1.
int SlotOf(const ScreenHandle& screen) {
  const auto& slots = app().screen.Screens;
  for (size_t i = 0; i < slots.size(); ++i)
    if (screen && slots[i] == screen) return static_cast<int>(i);
  return -1;
}

// Takes a screen out of its slot; the last screen moves into the gap so the
// list never has holes.
void RemoveSlot(int index) {
  auto& slots = app().screen.Screens;
  UnloadScreen(slots[static_cast<size_t>(index)]);
  slots[static_cast<size_t>(index)] = slots.back();
  slots.pop_back();
}

bool LoadFromSkinFolder(const std::string& name, SkinForm& screen, bool silent) {
  const std::string folder = app().shell.skinpath;
  const auto& hook = app().command.Hooks.LoadSkin;
  return hook ? hook(folder, name, screen, silent) : LoadSkin(folder, name, screen, silent);
}

// What the old screen's lists hand over to the rebuilt one.
struct ListsCarried {
  bool keepPosition = false;
  bool browser = false;
  bool play = false;
  bool custom = false;
  // The custom list's items lie in the carried-list file. Without it an
  // older file there (one that could not be replaced) is never read.
  bool saved = false;
  int32_t position = 0;
};

ListsCarried TakeLists(const SkinForm& old, bool keepPosition) {
  ListsCarried carried{keepPosition, old.ShowDL, old.ShowPL, old.ShowCL, false, 0};
  if (keepPosition && carried.browser) {
    if (old.DL) carried.position = old.DL->Value();
  } else if (keepPosition && carried.play) {
    if (old.PL) carried.position = old.PL->Value();
  } else if (carried.custom) {
    // The items come from the current screen, which is the issuing one
    // whenever a screen reloads itself from its own button.
    const SkinForm* shown = CurrentScreen();
    if (!shown) return carried;
    if (shown->CL)
      Step("reloadscreen", [&] {
        shown->CL->SaveList(CarriedListFile());
        carried.saved = true;
      }, true);
  }
  return carried;
}

void RestoreLists(SkinForm& rebuilt, const ListsCarried& carried) {
  if (carried.keepPosition && carried.browser) {
    if (rebuilt.DL) {
      rebuilt.DL->SetValue(carried.position);
      rebuilt.DL->CenterList();
    }
  } else if (carried.keepPosition && carried.play) {
    if (rebuilt.PL) {
      rebuilt.PL->SetValue(carried.position);
      rebuilt.PL->CenterList();
    }
  } else if (carried.custom && carried.saved && rebuilt.CL) {
    Step("reloadscreen", [&] {
      rebuilt.CL->LoadList(CarriedListFile());
      if (carried.keepPosition) rebuilt.CL->CenterList();
    });
  }
}

void DeleteCarriedList() {
  std::error_code ignored;
  std::filesystem::remove(CarriedListFile(), ignored);
}

// A screen file of that name in the skin folder.
bool ScreenFileInSkin(const std::string& name) {
  bool exists = false;
  Step("preloadscrns", [&] {
    const auto file = paths::Resolve(paths::Join(app().shell.skinpath, name));
    exists = file && paths::FileExists(*file);
  });
  return exists;
}

}  // namespace

StageResult ReloadScreenCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const bool keepPosition = f.size() > 1 && text::ToLower(f[1]) == "true";
  CopyCat();
  const int index = SlotOf(Screen);
  const SkinForm* old = Screen.Get();
  if (index < 0 || !old) {
    HideEx(-1, 0);
    return StageResult::None;
  }
  DetachIGuidance(*old);
  const ListsCarried carried = TakeLists(*old, keepPosition);

  // The new screen is built before the old one is touched: a skin that no
  // longer loads leaves the old screen where it was.
  ScreenHandle rebuilt = NewScreen();
  bool loaded = false;
  Step("reloadscreen", [&] { loaded = LoadFromSkinFolder(old->Tag, *rebuilt, false); });
  if (!loaded || !rebuilt.Loaded()) {
    UnloadScreen(rebuilt);
    DeleteCarriedList();
    HideEx(-1, 0);
    return StageResult::None;
  }
  app().screen.Screens[static_cast<size_t>(index)] = rebuilt;
  Step("reloadscreen", [&] { PlaceMenuForm(app().skin.ResizeMenus, *rebuilt); });
  rebuilt->AppName = old->AppName;
  Step("reloadscreen", [&] { rebuilt->ShowForm(nullptr, true); });
  RestoreLists(*rebuilt, carried);
  DeleteCarriedList();
  Step("reloadscreen", [&] { rebuilt->Window().Refresh(); });
  UnloadScreen(Screen);
  HideEx(-1, 0);  // the rebuilt screen appears without a transition
  return StageResult::None;
}

StageResult UnloadScreenCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  const int index = FindScreen(text::ToLower(f[1]));
  if (index <= 0) return StageResult::None;  // not loaded, or the main menu
  const ScreenHandle handle = app().screen.Screens[static_cast<size_t>(index)];
  const SkinForm* screen = handle.Get();
  if (!screen || IsKeptLoaded(screen->Tag) || screen->Window().Visible() || screen->Tag == app().screen.CurScreen)
    return StageResult::None;
  DetachIGuidance(*screen);
  bool closeProgram = true;
  if (f.size() == 3) closeProgram = num::ParseSwitch(f[2]).value_or(true);
  if (closeProgram && !screen->AppName.empty()) CloseAppWindow(screen->AppName);
  RemoveSlot(index);
  return StageResult::None;
}

StageResult PreloadCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::string name = f.size() > 1 ? text::ToLower(f[1]) : std::string();
  if (name.empty()) return StageResult::Done;  // no skin named: nothing can be loaded
  if (FindScreen(name) != -1) return StageResult::None;
  return LoadScreenIntoList(name, true, Screen) < 0 ? StageResult::Done : StageResult::None;
}

bool PreloadListedScreen(const std::string& Name, const ScreenHandle& issuing, const ScreenBuilder& build) {
  if (FindScreen(Name) != -1) return true;
  // Tested before room is made, so a missing file never costs a screen.
  if (!ScreenFileInSkin(Name)) return false;
  const int slot = PlaceScreen(Name, issuing, [&](SkinForm& screen) {
    return build ? build(Name, screen) : LoadFromSkinFolder(Name, screen, true);
  });
  if (slot >= 0) return true;
  WriteDebugLog("Invalid Preload Skin file: " + Name);
  return false;
}

StageResult PreloadScreensWord(std::string&, ScreenHandle Screen, bool&) {
  const std::vector<std::string> list = app().shell.preload;  // a copy: loading may run other code
  for (size_t i = 1; i < list.size(); ++i) {
    if (platform::StopRequested()) break;  // the shutdown starts at the next screen
    PreloadListedScreen(list[i], Screen);
  }
  return StageResult::Done;
}

StageResult ReloadScreenWord(std::string&, ScreenHandle Screen, bool&) {
  std::string reload = "RELOADSCREEN;FALSE";
  bool repeat = false;
  ExecArgsCommand(reload, Screen, repeat);
  return StageResult::Done;
}

}  // namespace dw
