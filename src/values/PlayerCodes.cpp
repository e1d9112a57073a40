/*
 * Supplies the text behind the label codes for what is playing. RegisterPlayerCodes ties code
 * names to handlers, which read the shared program state and the player adapter when they are
 * called. Handlers that depend on the source test its flags and return at the first that holds, so
 * the order of the tests decides when two flags are set. Satellite values come through
 * TunedChannel, which raises when the line-up lacks the entry, and tag values are cut out of one
 * stored text by TagFieldOf. An empty string means there is nothing to show.
 */
#include "values/PlayerCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command/words/ItemCommandArgs.h"
#include "playback/player/PlayerAdapter.h"
#include "playback/mixer/Mixer.h"
#include "playback/mixer/MixerVariables.h"
#include "radio/ChannelInfo.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"
#include "values/LabelFamilies.h"
#include "values/PlayingSource.h"
#include "values/TrackTitle.h"

namespace dw {

namespace {

// A mixer volume (0 to 65535) in whole percent, truncated; 65535 is 100.
constexpr int32_t kMixerPercent = 655;
// The radio mode of an HD Radio tuner.
constexpr int16_t kHDRadioMode = 8;
// The XM and Sirius receivers keep no song times.
constexpr const char* kNoTime = "00:00";

std::string Nothing() { return {}; }

// ---- Times ----

std::string TrackTime(const LabelPart&) {
  if (VideoSource()) return app().screen.frmMP.TotalTime;
  if (XMSource()) return kNoTime;
  if (SiriusSource() || RadioSource()) return Nothing();
  // The player counts in milliseconds, so 125400 becomes 125 seconds and shows as "02:05".
  return MinutesSeconds(WholeSeconds(RequiredPlayer().GetTrackLength()));
}

std::string CurrentTrackTime(const LabelPart&) {
  if (VideoSource()) return app().screen.frmMP.Position;
  if (XMSource() || SiriusSource()) return kNoTime;
  if (RadioSource()) return Nothing();
  return MinutesSeconds(WholeSeconds(RequiredPlayer().GetTrackPosition()));
}

std::string RemainingTrackTime(const LabelPart&) {
  if (VideoSource()) return Nothing();
  if (XMSource()) return kNoTime;
  PlayerAdapter& player = RequiredPlayer();
  const int64_t left = int64_t{player.GetTrackLength()} - player.GetTrackPosition();
  // The difference is rounded apart from the total and the position, so the three labels can be a
  // second out: a length of 200600 ms shows 03:21 and a position of 80300 ms shows 01:20, but the
  // 120300 ms left show -02:00.
  return "-" + MinutesSeconds(WholeSeconds(left));
}

// A video time text as seconds: "hh:mm:ss", else "mm:ss".
double VideoSeconds(const std::string& time) {
  const std::string_view t = time;
  // An eight-character text is read by position: "01:02:03" gives 3600 + 120 + 3 = 3723.
  if (t.size() == 8)
    return num::LeadingNumber(t.substr(0, 2)) * 3600 + num::LeadingNumber(t.substr(3, 2)) * 60 +
           num::LeadingNumber(t.substr(6, 2));
  const size_t colon = t.find(':');
  // A text of another length is split at its first colon, so "04:30" gives 4 * 60 + 30 = 270;
  // without a colon the whole text counts as minutes.
  const double seconds = colon == std::string_view::npos ? 0 : num::LeadingNumber(t.substr(colon + 1));
  return num::LeadingNumber(t.substr(0, colon)) * 60 + seconds;
}

// The position the car computer link is told, in seconds.
std::string Car2PCTime(const LabelPart&) {
  if (RadioSource()) return "0";
  if (VideoSource()) return NumberText(VideoSeconds(app().screen.frmMP.Position));
  if (XMSource() || SiriusSource()) return "0";
  // Dividing by 1000.0 keeps the fraction that WholeSeconds would round away: 80400 ms is passed
  // on as 80.4, not 80.
  return NumberText(RequiredPlayer().GetTrackPosition() / 1000.0);
}

// ---- Player ----

std::string TrackNumber(const LabelPart&) {
  if (RadioSource()) {
    const int16_t preset = app().radio.PresetIndex;
    return preset > 0 ? std::to_string(preset) : Nothing();
  }
  if (XMSource()) return std::to_string(TunedChannel(true, true).Number);
  if (SiriusSource()) return std::to_string(TunedChannel(false, true).Number);
  if (VideoSource()) return Nothing();
  // The player counts list positions from 0 and the label from 1; widening first keeps the + 1
  // from overflowing.
  return std::to_string(int64_t{RequiredPlayer().GetPlaylistPos()} + 1);
}

// The rates only while the player program runs; a player with nothing
// loaded cannot say them, and the step is skipped.
std::string Khz(const LabelPart&) {
  PlayerAdapter& player = RequiredPlayer();
  return player.Running() ? player.Khz() + "Khz" : Nothing();
}

std::string Kbps(const LabelPart&) {
  PlayerAdapter& player = RequiredPlayer();
  return player.Running() ? player.Kbps() + "Kbps" : Nothing();
}

std::string Status(const LabelPart&) {
  if (VideoSource()) return app().screen.frmMP.Status;
  if (RadioSource() || XMSource() || SiriusSource()) return Nothing();
  // Only the first four characters are kept, so a status of "PLAYING" would show as "PLAY"; a cut
  // "PAUS" gets its E back.
  std::string status = RequiredPlayer().Status().substr(0, 4);
  return status == "PAUS" ? "PAUSE" : status;
}

std::string ShuffleRepeat(const LabelPart&) {
  const bool shuffle = app().shell.audioshuffle;
  const bool repeat = app().shell.audiorepeat;
  // Both switches are tested together first, since a single test placed before this one would hide
  // the other switch.
  if (shuffle && repeat) return "Shuffle and Repeat";
  if (shuffle) return "Shuffle";
  if (repeat) return "Repeat";
  return "Off";
}

std::string Volume(const LabelPart&) {
  const std::optional<int32_t> volume = GetSourceVolume(MasterPosition());
  // Integer division drops the rest: 32767 / 655 shows 50%, and a volume below 655 shows 0%. An
  // absent volume shows nothing, which keeps it apart from 0%.
  return volume ? std::to_string(*volume / kMixerPercent) + "%" : Nothing();
}

// ---- Play list ----

std::string HighestIndex(const std::vector<ChannelInfo>& lineup) {
  // Entry 0, which TunedChannel reads with tunedCopy, is left out of the count, so a line-up of 3
  // entries shows 2. The cast to a signed type comes before the subtraction, so an empty line-up
  // gives -1 instead of wrapping to a huge number.
  return std::to_string(static_cast<int64_t>(lineup.size()) - 1);
}

std::string Playlist(const LabelPart&) {
  if (XMSource()) return TunedChannel(true).Category;
  if (SiriusSource()) return TunedChannel(false).Category;
  return app().player.PlaylistName;
}

std::string PlaylistCount(const LabelPart&) {
  if (XMSource()) return HighestIndex(app().radio.XMChannels);
  if (SiriusSource()) return HighestIndex(app().radio.SRChannels);
  return std::to_string(app().player.PlaylistPaths.size());
}

std::string BrowserCount(const LabelPart&) {
  const SkinForm* screen = CurrentScreen();
  if (!screen || !screen->ShowDL || !screen->DL) return Nothing();
  return std::to_string(screen->DL->Max());
}

// ---- Tags ----

enum TagField : int { kArtist, kAlbum, kTrackNumber, kGenre, kYear, kTitle };

// Field n of the playing entry's tags; nothing when there are fewer.
std::string TagFieldOf(int n) {
  // NUL characters separate the fields, and a TagField value says how many of them to skip. With
  // "A", "B" and "C" stored and n = 1, the loop drops "A" with its NUL and "B" is returned. The
  // order of TagField must therefore match the order in the stored text.
  std::string_view tags = app().values.CurrentTrackTags;
  if (tags.empty()) return Nothing();
  for (int i = 0; i < n; ++i) {
    const size_t separator = tags.find('\0');
    if (separator == std::string_view::npos) return Nothing();
    tags.remove_prefix(separator + 1);
  }
  return std::string(tags.substr(0, tags.find('\0')));
}

// The HD Radio text of the sub-channel tuned, or the RDS text without
// digital reception.
std::string HDOrRDS(const std::array<std::string, 7>& hd, const std::string& rds) {
  const RadioState& radio = app().radio;
  // The choice rests on digital reception alone: while it is active, an empty HD text or a
  // sub-channel outside 0 to 6 shows as empty and does not fall back to the RDS text.
  if (!radio.HDActiveState) return rds;
  const int16_t sub = radio.HDSubChannel;
  return sub >= 0 && static_cast<size_t>(sub) < hd.size() ? hd[static_cast<size_t>(sub)] : Nothing();
}

bool HDRadioSource() { return RadioSource() && app().shell.radiomode == kHDRadioMode; }

// A tag code: the tuned satellite channel's field, else the playing
// entry's tag field.
template <TagField Field>
LabelValue Tag(std::string ChannelInfo::*channelField) {
  return [channelField](const LabelPart&) {
    if (XMSource()) return TunedChannel(true).*channelField;
    if (SiriusSource()) return TunedChannel(false).*channelField;
    return TagFieldOf(Field);
  };
}

std::string TagArtist(const LabelPart&) {
  if (XMSource()) return TunedChannel(true).Artist;
  if (SiriusSource()) return TunedChannel(false).Artist;
  if (HDRadioSource()) return HDOrRDS(app().radio.HDArtists, app().radio.RDSName);
  return TagFieldOf(kArtist);
}

std::string TagAlbum(const LabelPart&) {
  if (XMSource()) return TunedChannel(true).Name;
  if (SiriusSource()) return TunedChannel(false).Name;
  if (HDRadioSource()) return HDOrRDS(app().radio.HDTitles, app().radio.RDSText);
  return TagFieldOf(kAlbum);
}

std::string TagTrackNumber(const LabelPart&) {
  if (XMSource()) return std::to_string(TunedChannel(true).Number);
  if (SiriusSource()) return std::to_string(TunedChannel(false).Number);
  return TagFieldOf(kTrackNumber);
}

}  // namespace

void RegisterPlayerCodes(LabelFamilies& f) {
  f.Add(LabelRow::ActiveSource, "activesource", [](const LabelPart&) { return app().player.ActiveSourceName; });

  f.Add(LabelRow::Track, "trackname", [](const LabelPart&) { return TrackTitle(); });
  f.Add(LabelRow::Track, "audiotrack", [](const LabelPart&) { return TrackTitle(); });
  f.Add(LabelRow::Track, "tracknumber", TrackNumber);
  f.Add(LabelRow::Track, "khz", Khz);
  f.Add(LabelRow::Track, "kbps", Kbps);
  f.Add(LabelRow::Track, "tracktime", TrackTime);
  f.Add(LabelRow::Track, "currenttracktime", CurrentTrackTime);
  f.Add(LabelRow::Track, "car2pctime", Car2PCTime);
  f.Add(LabelRow::Track, "remainingtracktime", RemainingTrackTime);
  f.Add(LabelRow::Track, "volume", Volume);
  f.Add(LabelRow::Track, "status", Status);
  f.Add(LabelRow::Track, "shufflerepeat", ShuffleRepeat);
  f.Add(LabelRow::Track, "playlist", Playlist);
  f.Add(LabelRow::Track, "playlistcount", PlaylistCount);
  f.Add(LabelRow::Track, "dlcount", BrowserCount);

  f.Add(LabelRow::Tags, "tagartist", TagArtist);
  f.Add(LabelRow::Tags, "tagalbum", TagAlbum);
  f.Add(LabelRow::Tags, "tagtracknumber", TagTrackNumber);
  f.Add(LabelRow::Tags, "taggenre", Tag<kGenre>(&ChannelInfo::Category));
  f.Add(LabelRow::Tags, "tagyear", [](const LabelPart&) { return TagFieldOf(kYear); });
  f.Add(LabelRow::Tags, "tagtitle", Tag<kTitle>(&ChannelInfo::Title));

  // The album picture is held back for video only, the cover for video and radio, and the viewer's
  // picture is shown whatever the source.
  f.Add(LabelRow::Pictures, "albumart",
        [](const LabelPart&) { return VideoSource() ? Nothing() : app().values.AlbumArtPath; });
  f.Add(LabelRow::Pictures, "coverart",
        [](const LabelPart&) { return VideoSource() || RadioSource() ? Nothing() : app().values.CoverArtPath; });
  f.Add(LabelRow::Pictures, "picture", [](const LabelPart&) { return app().values.PicturePath; });

  f.Add(LabelRow::Mixer, "mixernames", [](const LabelPart&) { return app().mixer.MixerNames; });
  f.Add(LabelRow::Mixer, "mixervols", [](const LabelPart&) { return app().mixer.MixerVols; });
}

}  // namespace dw
