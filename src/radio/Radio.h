#pragma once
// The radio services the screens call: starting the sources, filling the
// current screen's list with channels or favourites lists, and the art
// pictures of stations and channels.
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

// Brings the FM/AM radio up as the active source (TAOnly false), or only
// powers a tuner that can listen for traffic announcements in the
// background (TAOnly true).
void StartRadio(bool& TAOnly);
// Make XM or Sirius the active source, or stop it being one.
void XMActive();
void SRActive();
void XMInActive();
void SRInActive();
// Leaves the FM/AM radio. PowerOff true powers the tuner off; false keeps a
// tuner that listens for traffic announcements powered and muted, and sets
// the caller's PowerOff when the tuner cannot do that.
void StopRadio(bool& PowerOff);
// Resets the radio card on its bus when "resetradio" names one.
void ResetUSBRadio(bool& KeepDriver);
// The radio's tables: the card library's path, the traffic preset names,
// the programme-type names.
void InitRadioTables();
// Hides the outside radio program's window.
void HideRadioWindow();
// "radioreset": starts the active radio again.
void RadioReset();
// Mutes or unmutes the receiver's own output.
void XMMute(bool mute);
void SRMute(bool mute);
// The text of the entry at index of the channel table (0, the tuned
// channel, allowed) from the template; with an empty template name / artist
// / title. nullopt for an index outside the table: the caller keeps the
// text it showed.
std::optional<std::string> XMFormatChannel(int32_t index, const std::string& format);
std::optional<std::string> SRFormatChannel(int32_t index, const std::string& format);
// Fill the current screen's list with the receiver's channels (only those
// matching the search while OSKTarget is "searchlist") and empty OSKTarget.
void XMSearchList();
void SRSearchList();
// Fill the current screen's list with the names of the favourites lists.
void XMShowFavLists();
void SRShowFavLists();
// The channel the receiver last reported active (0 none).
int16_t XMCurrentChannel();
int16_t SRCurrentChannel();
// The index (1 on) of the first line-up entry of that channel number; 0
// when the line-up has none (entry 0, the tuned copy, never counts).
int32_t XMFindChannel(int32_t channel);
int32_t SRFindChannel(int32_t channel);
// The picture of a channel or a station when such a file exists, else "".
std::string XMArtPath(int16_t channel);
std::string SRArtPath(int16_t channel);
// The station's logo in the program folder's RadioArt: "&H" and RadioPI in
// upper-case hexadecimal, or while RadioPI is 0 or below (no code, or one
// of &H8000 and above) the frequency as decimal text, then ".gif", found
// without regard to case; "" when there is no such file.
std::string GetRadioArtPath(int32_t frequency);

}  // namespace dw
