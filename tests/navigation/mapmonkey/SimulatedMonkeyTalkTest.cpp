// The simulated navigation program: its script, one record a second on the
// loop's clock, the link coming up on the third connect tick, maneuver
// events only on a change, the end of the script ending the program, events
// queued after its end reaching no one, and the factory's choice by
// "mapmonkeysim".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "navigation/mapmonkey/ManeuverTexts.h"
#include "navigation/mapmonkey/MonkeyScript.h"
#include "navigation/mapmonkey/SimulatedMonkeyTalk.h"
#include "support/FolderAppFixture.h"
#include "support/DebugLogFiles.h"

namespace dw::test {
namespace simulated_monkey {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Builds one script line of twelve fields split by "|". The distance also goes into both
// sentences, so a GetNMEA answer shows which record is current. The last three fields are fixed;
// the 9 is read back as Satellites and the 1 as RouteActive. The closing line feed lets calls be
// joined into a longer script.
std::string ScriptLine(int distance, const std::string& type, const std::string& street, const std::string& eta,
                       const std::string& now = "Main Street") {
  return "$GPGGA," + std::to_string(distance) + "|$GPRMC," + std::to_string(distance) + "|" +
         std::to_string(distance) + "|" + type + "|" + street + "|" + now + "|Springfield|62701|" + eta + "|5|9|1\n";
}

// Turns both kinds of event into text in one list, so a test checks their content, order and
// number with a single matcher.
struct RecordingSink final : MonkeyTalkEvents {
  void MapMonkeyClosed(int32_t code) override { events.push_back("closed " + std::to_string(code)); }
  void ManeuverUpdate(int32_t distance, const std::string& type, const std::string& street) override {
    events.push_back(std::to_string(distance) + " " + type + " " + street);
  }
  std::vector<std::string> events;
};

class SimulatedMonkeyTalkTest : public FolderAppTest {
 protected:
  // Drops the parser's two counts, so a bad line in a script given here goes unnoticed; the
  // parsing test checks those counts itself.
  std::unique_ptr<SimulatedMonkeyTalk> Program(const std::string& script) {
    size_t skipped = 0, first = 0;
    return std::make_unique<SimulatedMonkeyTalk>(platform.Loop(), ParseMonkeyScript(script, skipped, first));
  }
  // n seconds of the loop, then what they posted at their end.
  void Seconds(int n) {
    platform.Loop().RunFor(std::chrono::seconds(n));
    platform.Loop().DoEvents();
  }
  std::vector<std::string> Warnings() const { return Log("WARNING! Map Monkey"); }
  // A fixture member, so it outlives the program each test holds in a local variable and advises
  // with its address.
  RecordingSink sink;
};

TEST_F(SimulatedMonkeyTalkTest, TheScriptSkipsLinesThatAreNoRecordAndCountsThem) {
  // Line by line: 1 is a comment, 2 is blank, 3 is good, 4 has too few fields, 5 has words for a
  // distance, 6 has a distance past 32 bits, and 7 is good despite its negative distance and "?"
  // as ETA.
  const std::string script = "# a comment\n\n" + ScriptLine(300, "Turn Left", "Oak Avenue", "12:05") +
                             "only|three|fields\n" + "a|b|many metres|t|s|n|c|z|e|r|9|1\n" +
                             "a|b|99999999999|t|s|n|c|z|e|r|9|1\n" + ScriptLine(-5, "Keep Right", "Elm Street", "?");
  size_t skipped = 0, first = 0;
  const std::vector<MonkeyRecord> records = ParseMonkeyScript(script, skipped, first);
  ASSERT_THAT(records, SizeIs(2));
  EXPECT_EQ(skipped, 3u);
  // Counted from 1 over every line of the text, comment and blank included, although those two are
  // not among the skipped.
  EXPECT_EQ(first, 4u);
  EXPECT_EQ(records[0].Distance, 300);
  EXPECT_EQ(records[0].Location.City, "Springfield");
  EXPECT_EQ(records[0].Satellites, 9);
  EXPECT_TRUE(records[0].RouteActive);
  EXPECT_EQ(records[1].Distance, -5);
  EXPECT_EQ(records[1].ETA, "?");
}

TEST_F(SimulatedMonkeyTalkTest, TheDemoDriveReadsWhole) {
  const auto records = LoadMonkeyScript(std::string(DW_SOURCE_DIR) + "/data/tracks/demo.mm");
  ASSERT_TRUE(records);
  EXPECT_GT(records->size(), 200u);
  EXPECT_THAT(Warnings(), IsEmpty());
  for (const MonkeyRecord& r : *records) {
    EXPECT_TRUE(r.GGA.starts_with("$GPGGA,")) << r.GGA;
    EXPECT_NE(ManeuverPictureFile(r.Type), "MM_Empty.jpg") << "a maneuver the pictures know: " << r.Type;
  }
}

TEST_F(SimulatedMonkeyTalkTest, OneRecordASecondWithAnEventOnlyWhenTheManeuverChanges) {
  auto program = Program(ScriptLine(300, "Turn Left", "Oak Avenue", "12:05") +
                         ScriptLine(300, "Turn Left", "Oak Avenue", "12:06") +
                         ScriptLine(200, "Turn Left", "Oak Avenue", "12:06"));
  program->Advise(&sink);
  // No time passes here: the first record is current at once, and running the queued work is
  // enough to deliver its event.
  Seconds(0);
  EXPECT_THAT(sink.events, ElementsAre("300 Turn Left Oak Avenue"));
  EXPECT_EQ(program->ETA(), "12:05");
  EXPECT_EQ(program->Request("GetNMEA|GGA", kMonkeyRequestKind), "$GPGGA,300");
  Seconds(1);
  EXPECT_EQ(program->ETA(), "12:06");
  // The second record differs from the first in its ETA alone, which the program answers anew
  // without telling the sink.
  EXPECT_THAT(sink.events, SizeIs(1)) << "the same maneuver: no event";
  Seconds(1);
  // Type and street are unchanged, so the step from 300 to 200 alone makes this a new maneuver.
  EXPECT_THAT(sink.events, ElementsAre("300 Turn Left Oak Avenue", "200 Turn Left Oak Avenue"));
  EXPECT_EQ(program->Request("GetNMEA|RMC", kMonkeyRequestKind), "$GPRMC,200");
  // A request the simulation has no answer for gives an empty text and no exception, yet it is
  // listed among the requests below.
  EXPECT_EQ(program->Request("Remaining", kMonkeyRequestKind), "");
  EXPECT_EQ(program->GetLocation().Street, "Main Street");
  EXPECT_EQ(program->SatelliteCount(), 9);
  EXPECT_EQ(program->CurrentManeuver(), -1);
  EXPECT_THAT(program->Requests(), ElementsAre("GetNMEA|GGA|D3Request", "GetNMEA|RMC|D3Request", "Remaining|D3Request"));

  // Past the last record the program ends.
  Seconds(1);
  // Three records are current at seconds 0, 1 and 2, so the end falls on second 3.
  EXPECT_EQ(sink.events.back(), "closed 0");
  EXPECT_FALSE(program->ProgramRunning());
  EXPECT_FALSE(program->Connected());
  EXPECT_THROW(program->ETA(), MonkeyTalkError);
  Seconds(5);
  // Two maneuvers and one closing; five more seconds must not add a second closing.
  EXPECT_THAT(sink.events, SizeIs(3)) << "ended once";
}

TEST_F(SimulatedMonkeyTalkTest, TheLinkIsUpOnTheThirdConnectTick) {
  auto program = Program(ScriptLine(300, "Turn Left", "Oak Avenue", "12:05"));
  EXPECT_TRUE(program->ProgramRunning());
  std::vector<bool> connected;
  for (int ask = 0; ask < 5; ++ask) {
    // The loop does not run between the calls, so the link depends on how often it was asked for
    // and not on time passed.
    program->SetConnected(true);
    connected.push_back(program->Connected());
  }
  // The load asks, then the ticks: the third tick is the fourth request.
  EXPECT_THAT(connected, ElementsAre(false, false, false, true, true));
}

TEST_F(SimulatedMonkeyTalkTest, EventsQueuedWhenTheProgramGoesReachNoOne) {
  auto program = Program(ScriptLine(300, "Turn Left", "Oak Avenue", "12:05"));
  program->Advise(&sink);
  // Destroyed before the loop has run since Advise, so anything queued for the sink must neither
  // reach it nor touch the freed program.
  program.reset();
  Seconds(2);
  EXPECT_THAT(sink.events, IsEmpty());

  program = Program(ScriptLine(300, "Turn Left", "Oak Avenue", "12:05"));
  program->Advise(&sink);
  // Here the program lives on without a sink. Its single record runs out within the two seconds,
  // so the closing event must stay away as well.
  program->Advise(nullptr);
  Seconds(2);
  EXPECT_THAT(sink.events, IsEmpty());
}

TEST_F(SimulatedMonkeyTalkTest, WindowPlacementsAreRecordedAndTheRecordStaysBounded) {
  auto program = Program(ScriptLine(300, "Turn Left", "Oak Avenue", "12:05"));
  for (uint64_t w = 1; w <= 100; ++w) program->SetParentWindow(w, false);
  program->SetParentWindow(0, true);
  ASSERT_THAT(program->ParentWindows(), SizeIs(SimulatedMonkeyTalk::kMaxRecorded));
  EXPECT_EQ(program->ParentWindows().back(), std::make_pair(uint64_t{0}, true));
  // There are 101 placements, windows 1 to 100 and then 0, and the oldest are dropped first. With
  // a limit of 10, for example, 92 to 100 and the 0 would remain, and 100 - 10 + 2 is 92.
  EXPECT_EQ(program->ParentWindows().front().first, 100u - SimulatedMonkeyTalk::kMaxRecorded + 2);
}

TEST_F(SimulatedMonkeyTalkTest, TheSettingNamesTheScriptInTheConfigFolderOrAnywhere) {
  platform::ObjectFactory& factory = platform.Runtime().Objects();
  // Registered once, before the setting exists; each Create below follows the value the variable
  // has at that moment.
  RegisterMonkeyTalk(factory, platform.Loop());
  EXPECT_EQ(factory.Create<MonkeyTalk>(kMonkeyTalkName), nullptr) << "no setting: no program";
  EXPECT_THAT(Warnings(), IsEmpty());

  // One unreadable line costs a single warning, and the program is still made from the good
  // record.
  dir.Write("drive.mm", ScriptLine(300, "Turn Left", "Oak Avenue", "12:05") + "broken line\n");
  app().shell.Variables.Set("mapmonkeysim", "drive.mm");
  EXPECT_NE(factory.Create<MonkeyTalk>(kMonkeyTalkName), nullptr);
  EXPECT_THAT(Warnings(), ElementsAre(::testing::HasSubstr("line(s) of")));
  app().shell.Variables.Set("mapmonkeysim", dir / "drive.mm");
  EXPECT_NE(factory.Create<MonkeyTalk>(kMonkeyTalkName), nullptr);

  // The second name is a folder: it exists but cannot be read as a script, and must fail just as
  // the missing file does.
  for (const std::string& bad : {std::string("missing.mm"), dir.Path()}) {
    SCOPED_TRACE(bad);
    // Clears the warnings of earlier cases, because the matcher below accepts exactly one.
    RemoveDebugLog(dir / "debug.txt");
    app().shell.Variables.Set("mapmonkeysim", bad);
    EXPECT_EQ(factory.Create<MonkeyTalk>(kMonkeyTalkName), nullptr);
    EXPECT_THAT(Warnings(), ElementsAre(::testing::HasSubstr("cannot be read")));
  }
}

}  // namespace simulated_monkey
}  // namespace dw::test
