// A GPS receiver's bytes through the GPS poll (the input cut into the reads
// of the port at bytes it chooses, see support/InputPieces.h), one second of
// the clock a read, so that a silent receiver is restarted too; then the
// "setlabel" custom fields of an outside program, one "tag;value" a line,
// after a line that holds only "%%".
#include "FuzzApp.h"
#include "FuzzPorts.h"
#include "command/CommandFields.h"
#include "navigation/gps/CustomGpsFields.h"
#include "navigation/gps/PollGPS.h"
#include "navigation/serial/DevicePorts.h"
#include "shell/Text.h"

namespace {

constexpr int kNmeaFuzzPort = 4;

void PollAllPieces(dw::fuzz::FuzzApp& fuzz, const dw::test::PieceFeed& feed) {
  dw::GpsState& gps = dw::app().navigation.gps;
  dw::fuzz::PollUntilSilent(fuzz, [&] { return feed.Done(); }, [&] {
    dw::PollGPS();
    dw::fuzz::CheckCap(gps.Poll.GPSBuffer.size(), dw::kMaxGpsBuffer);
    dw::fuzz::CheckCap(gps.NMEASentences.Kinds(), dw::NmeaSentenceTable::kMaxKinds);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kShellPart | dw::fuzz::kNavigationPart | dw::fuzz::kValuesPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 2);
  const auto feed = dw::fuzz::FeedPort(kNmeaFuzzPort, parts[0]);
  dw::app().shell.gpsport = kNmeaFuzzPort;
  dw::OpenComPorts();
  PollAllPieces(fuzz, *feed);
  dw::CloseComPorts();
  for (const std::string& line : dw::text::SplitLines(parts[1]))
    dw::SetCustomGpsField(dw::SplitFields("setlabel;" + line));
  fuzz.End();
  return 0;
}
