#pragma once
// The steps of showing a screen, one member each. SkinForm::ShowForm runs
// them in their order; the first show also scales the controls, makes the
// label controls and prepares each list. Each step may fail on its own and
// is then skipped.
#include <cstdint>
#include <string>

#include "platform/text/FontSpec.h"
#include "platform/pixels/Rect.h"

namespace dw {

class SkinForm;
class TouchList;
class ScrollLabel;

class ScreenShow {
 public:
  explicit ScreenShow(SkinForm& screen) : s_(screen) {}

  // First show: the wheel and the lists from design to shown pixels.
  void ScaleControls();
  // First show: the Flash movies behind the other controls, made visible.
  void ShowFlashMovies();
  // Every show: the wheel's set-up and the skin's scrolling text.
  void ShowWheelAndScrollingText();
  // Every show: the play list, or the radio source that stands in for it.
  void ShowPlayList(bool first, bool selCurrent);
  // First show: the browser list's folder, file types and icons by screen.
  void SetUpBrowserList();
  // Every show with `listfollowssong`: the browser list selects the playing file.
  void FollowSong();
  // Every show: the favourites screens fill their browser list.
  void FillSourceLists();
  // First show: the phone list and the custom list take the wheel.
  void SetUpPhoneList();
  void SetUpCustomList();
  // Every show: AlbumArtPath for the playing source.
  void ShowAlbumArt();
  // UpdateScreen on this screen, when a refresh is installed.
  void RefreshScreen();
  // DoLabels' work for label i: its control made and set from its record.
  void MakeLabel(int i);
  // Label i as a scrolling label at box, over the screen's picture.
  dw::ScrollLabel& MakeScrollingLabel(int i, const std::string& word, const platform::Rect& box,
                                    const platform::FontSpec& font, uint32_t colour, const std::string& tag);

 private:
  // The wheel drives list: its Max, Min 0 and the value.
  void LinkWheel(const TouchList& list, double value);
  // The radio sources that stand in for the play list on their screens.
  void ShowXmOrSirius(bool& isActive, int16_t port, void (*activate)(),
                      void (*searchList)());
  // The music play list: refilled when it differs from the titles, then the
  // playing entry selected.
  void ShowMusicPlayList(bool selCurrent);
  void RefillPlayList();
  // A remembered browser place ("musicbrowse", "videobrowse") or the default folder.
  void OpenBrowsePlace(const char* variable, const std::string& defaultFolder);

  SkinForm& s_;
};

}  // namespace dw
