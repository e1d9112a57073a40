#pragma once
// The radio services the screens call: starting the sources, filling the
// current screen's list with channels or favourites lists, and the art
// pictures of stations and channels.
#include <cstdint>
#include <string>

namespace dw {

// Starts the FM/AM radio of the configured card (flag 0 from the screens).
void StartRadio(int16_t flag);
// Make XM or Sirius the active source.
void XMActive();
void SRActive();
// Fill the current screen's list with the receiver's channels (only those
// matching the search while OSKTarget is "searchlist") and empty OSKTarget.
void XMSearchList();
void SRSearchList();
// Fill the current screen's list with the names of the favourites lists.
void XMShowFavLists();
void SRShowFavLists();
// The channel tuned now.
int16_t XMCurrentChannel();
int16_t SRCurrentChannel();
// The picture of a channel or a station when such a file exists, else "".
std::string XMArtPath(int16_t channel);
std::string SRArtPath(int16_t channel);
std::string GetRadioArtPath(int32_t frequency);

}  // namespace dw
