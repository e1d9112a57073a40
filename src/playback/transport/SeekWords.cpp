/*
 * Carries out the seeking commands by splitting the text at its fields, working out an absolute
 * target and giving it to the source that plays. The target goes to SeekMovie in seconds while
 * video is the source, otherwise to the player in milliseconds. A target that num::ToInt32 cannot
 * turn into a number moves nothing. The verbs for the adapter's own commands and for sound files
 * are here too.
 */
#include "playback/transport/SeekWords.h"

#include <algorithm>
#include <optional>

#include "command/CommandFields.h"
#include "playback/SoundPlayer.h"
#include "playback/transport/TransportSources.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

using namespace transport;

// The movie moves to seconds as a whole percentage of its length; nothing
// for a movie whose length reads 0.
void SeekMovie(double seconds) {
  VideoForm& video = app().screen.frmMP;
  const int32_t length = TimeToSeconds(video.TotalTime);
  if (length == 0) return;
  // For example, 900 s into a movie of 3600 s gives 90000 / 3600 = 25 percent. The arithmetic is
  // done in double, so no fraction is lost before the conversion.
  if (const std::optional<int32_t> percent = num::ToInt32(seconds * 100 / length))
    Step("Exec", [&] { video.SeekMPC(*percent); });
}

void SeekPlayer(double milliseconds) {
  if (const std::optional<int32_t> ms = num::ToInt32(milliseconds))
    WithPlayer([&](PlayerAdapter& p) { p.SetTrackPosition(*ms); });
}

}  // namespace

StageResult SeekToCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  // A command without a second field has no time to seek to and is ignored.
  if (f.size() < 2) return StageResult::None;
  if (app().touchlist.VideoIsActive) {
    std::string time = f[1];
    std::erase(time, ' ');
    SeekMovie(TimeToSeconds(time));
  } else {
    SeekPlayer(TimeToSeconds(f[1]) * 1000.0);
  }
  return StageResult::None;
}

StageResult SeekCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  const double by = num::LeadingNumber(f[1]);
  if (app().touchlist.VideoIsActive) {
    // The movie's position is kept as text, so it is read back into seconds before the offset is
    // added: at 600 s, "-30" gives a target of 570 s.
    SeekMovie(TimeToSeconds(app().screen.frmMP.Position) + by);
  } else {
    WithPlayer([&](PlayerAdapter& p) {
      // The track position is in milliseconds and the offset in seconds: 60000 with an offset of
      // -15 becomes 45000.
      if (const std::optional<int32_t> ms = num::ToInt32(p.GetTrackPosition() + by * 1000)) p.SetTrackPosition(*ms);
    });
  }
  return StageResult::None;
}

// The adapter keeps to the words it knows; any other text is refused there
// with one log line.
StageResult PlayerCommand(std::string& Cmd, ScreenHandle, bool&) {
  const size_t semicolon = Cmd.find(';');
  // The text is cut by hand and not by SplitFields, so later semicolons stay in it: "player;a;b"
  // passes on "a;b". Without a semicolon the adapter gets an empty text.
  const std::string rest = semicolon == std::string::npos ? std::string() : Cmd.substr(semicolon + 1);
  WithPlayer([&](PlayerAdapter& p) { p.ExCMD(rest); });
  return StageResult::None;
}

StageResult PlaySoundCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() >= 2) Step("Exec", [&] { PlaySoundFile(f[1]); });
  return StageResult::None;
}

void RegisterSeekArgsWords(WordTable& verbs) {
  verbs.Add("seekto", SeekToCommand);
  verbs.Add("seek", SeekCommand);
  verbs.Add("player", PlayerCommand);
  verbs.Add("playsound", PlaySoundCommand);
}

}  // namespace dw
