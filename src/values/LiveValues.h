#pragma once
// Values the screen refresh shows that other parts write: the playing
// entry's tags and the album-art picture.
#include <string>

#include "values/LabelState.h"

namespace dw {

struct LiveValues {
  // The playing entry's artist, album, track number, genre, year and title,
  // separated by the character 0; rewritten when the play list is refilled.
  std::string CurrentTrackTags;
  // The picture of the "albumart" indicator; "" for none.
  std::string AlbumArtPath;
  // The label codes' families and caches.
  LabelState Labels;
};

}  // namespace dw
