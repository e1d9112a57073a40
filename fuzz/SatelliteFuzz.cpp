// The XM channel cache and favourites files with channel reports between a
// power-on and a power-off, then a second power-on: the input holds
// xmcache.ini, "%%", xmfavs.ini, "%%", and one report a line ("number|text"
// is a channel's data; "c" or "s" before the number makes it the tuned
// channel's data or a song). The table read back must equal the one saved,
// less the entries numbered 0, with artist and title empty (the cache does
// not keep them).
#include <cstdlib>

#include "FuzzApp.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/satellite/CappedLineReader.h"
#include "radio/satellite/SatelliteChannels.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace {

// Reports beyond this many are not sent: the table stays below the cache's
// cap, where the round trip is exact.
constexpr size_t kMaxReports = 4096;

void SendReport(std::string_view line) {
  dw::SatelliteEventArgs args;
  args.Event = dw::SatelliteEvent::VBChannelData;
  if (!line.empty() && (line[0] == 'c' || line[0] == 's')) {
    args.Event = line[0] == 'c' ? dw::SatelliteEvent::VBChannelChanged : dw::SatelliteEvent::VBSongChanged;
    line.remove_prefix(1);
  }
  const size_t bar = line.find('|');
  const std::string_view number = line.substr(0, bar);
  args.Channel = dw::num::ToInt32(dw::num::LeadingNumber(number)).value_or(0);
  args.Text = bar == std::string_view::npos ? std::string() : std::string(line.substr(bar + 1));
  dw::HandleXMEvent(args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kRadioPart | dw::fuzz::kCommandPart |
                                dw::fuzz::kPlayerPart};
  // Every text stays below the line cap, so nothing read back is cut.
  if (size >= dw::kSatelliteLineCap) return 0;
  fuzz.Begin();
  const std::vector<std::string_view> parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 3);
  fuzz.Write("xmcache.ini", parts[0]);
  fuzz.Write("xmfavs.ini", parts[1]);
  dw::app().shell.xmusecache = true;
  dw::app().shell.xmdebug = true;
  dw::InstallSatelliteChannels();
  dw::XMLoadIn();
  const std::vector<std::string> reports = dw::text::SplitLines(parts[2]);
  for (size_t i = 0; i < reports.size() && i < kMaxReports; ++i) SendReport(reports[i]);

  std::vector<dw::ChannelInfo> expected{dw::ChannelInfo{}};
  const std::vector<dw::ChannelInfo>& saved = dw::app().radio.XMChannels;
  for (size_t i = 1; i < saved.size(); ++i) {
    if (saved[i].Number == 0) continue;
    expected.push_back({saved[i].Number, saved[i].Name, saved[i].Category, "", ""});
  }
  const bool fits = expected.size() <= dw::kSatelliteFileEntryCap;
  dw::XMSaveOut();
  dw::XMLoadIn();
  if (fits && dw::app().radio.XMChannels != expected) std::abort();
  fuzz.End();
  return 0;
}
