#pragma once
// Values the screen refresh shows that other parts write: the playing
// entry's tags, the album-art, cover and chosen pictures; and the owners the
// slider values read.
#include <string>

#include "values/LabelState.h"
#include "values/RefreshState.h"
#include "values/SliderServices.h"

namespace dw {

struct LiveValues {
  // The playing entry's artist, album, track number, genre, year and title,
  // separated by the character 0; rewritten at every song change and when the
  // play list is refilled.
  std::string CurrentTrackTags;
  // The picture of the "albumart" indicator; "" for none.
  std::string AlbumArtPath;
  // The label codes' families and caches.
  LabelState Labels;
  // Installed by the mixer, video, phone, radio, GPS and CPU meter owners.
  SliderServices Sliders;
  // The cover picture of the "coverart" indicator: the browser list's last
  // selection sets it; "" for none.
  std::string CoverArtPath;
  // The picture last chosen in the picture viewer's browser list, which the
  // "picture" label and indicator show.
  std::string PicturePath;
  // The screen refresh's song-change state and the services it calls.
  RefreshState Refresh;
};

}  // namespace dw
