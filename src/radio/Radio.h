#pragma once
// The radio services the screens call: starting the sources, filling the
// current screen's list with channels or favourites lists, and the art
// pictures of stations and channels.
#include <cstdint>
#include <string>

namespace dw {

// Starts the FM/AM radio of the configured card (flag 0 from the screens).
void StartRadio(int16_t flag);
// Make XM or Sirius the active source, or stop it being one.
void XMActive();
void SRActive();
void XMInActive();
void SRInActive();
// Stops the FM/AM radio (flag 0 from the source switch).
void StopRadio(int16_t flag);
// Mutes or unmutes the receiver's own output.
void XMMute(bool mute);
void SRMute(bool mute);
// The text of the channel at index of the line-up, made from the template
// (the "id3listformat" setting); "" for none.
std::string XMFormatChannel(int32_t index, const std::string& format);
std::string SRFormatChannel(int32_t index, const std::string& format);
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
