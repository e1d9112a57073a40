#pragma once
// The work that the day/night folder switch (ChangeSkin) and the skin reload
// share, from the moment "ONSKINEND" is queued until "ONSKINSTART" is: the
// old folder's screens go (or are kept for a program that lives on in
// them), and the folder's main menu comes, alone in the screen list.
//
// A switch ends exactly once: by Finish, or, when a step throws or the
// caller returns early, by the destructor, which takes the snapshot away,
// restarts gesture tracking, shows a main menu and queues "ONSKINSTART", so
// that a half-done switch never leaves a still picture over a list of
// empty slots.
#include <functional>
#include <optional>
#include <string>

namespace dw {

// skinpath and its variable "skinpath" become folder.
void SetSkinPath(const std::string& folder);

// A folder that cannot be used: one "ERROR: " line (word, folder, reason)
// and the error screen.
void ReportSkinFolderRefusal(const std::string& word, const std::string& folder, const std::string& reason);

class SkinFolderSwitch {
 public:
  // word: the command word, or ChangeSkin's which, for the log lines.
  // loadedFolder: the folder of the main menu in use; its main menu is
  // loaded instead when the new one does not load. continueOnError: a step
  // that fails is skipped (the reload); else it ends the switch (ChangeSkin).
  SkinFolderSwitch(std::string word, std::string loadedFolder, bool continueOnError);
  ~SkinFolderSwitch();
  SkinFolderSwitch(const SkinFolderSwitch&) = delete;
  SkinFolderSwitch& operator=(const SkinFolderSwitch&) = delete;

  // One step, skipped or ending the switch when it fails (above).
  void Do(const char* name, const std::function<void()>& step);

  // Every screen of the list, from the last down to the main menu: the map
  // screen is noted, the embedded navigation detached; a screen whose
  // program is named in "EmbedAppList" is kept with its program hidden;
  // every other screen is unloaded (its program closed with `closeapps`).
  // Kept screens whose program is gone are freed first. Then pending
  // events run once.
  void ReleaseScreens();

  // Which folder's main menu stands after BuildMainMenu.
  enum class Built { NewFolder, LoadedFolder, Nothing };
  // The list becomes one new screen loaded with skinpath's main menu; when
  // that does not load, the loaded folder's main menu once instead (skinpath
  // goes back to it). Shown unless show is false. A main menu that loads
  // from neither stays unshown with the error screen up.
  Built BuildMainMenu(bool show);

  // The main menu is the current screen and the history holds it alone.
  void ResetHistory();
  // Sets the map screen up again when it was among the released screens.
  void SetUpMapScreen();
  // The snapshot goes; gesture tracking restarts when `usegestures`.
  void RemoveSnapshot();
  // Queues "ONSKINSTART": the switch has ended.
  void Finish();

 private:
  // The destructor's end of a switch that did not reach Finish.
  void EndPartWay();
  // The main menu of folder into a new screen in slot 0.
  bool LoadMainMenu(const std::string& folder);
  void ShowMainMenu();

  std::string word_;
  std::string loadedFolder_;
  bool continueOnError_;
  bool mapScreen_ = false;
  bool menuBuilt_ = false;
  bool finished_ = false;
};

}  // namespace dw
