// The navigation program's link form on a scripted link object: the load
// and the connect timer, the maneuver picture and texts, the address kept
// when a fetch fails, the unload handing the GPS receiver back (port 4
// opened again at 4800 with DTR raised), the GPS poll reading the program's
// sentences instead of the port, and garbage from the link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "navigation/serial/CommPorts.h"
#include "shell/App.h"
#include "support/FakeMonkeyTalk.h"
#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace mapmonkey_link {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Drives the link form against a scripted program object that records each call made to it. A test
// sets the script, loads the form, runs the loop or calls the form, then checks the answers, the
// recorded calls and the shared navigation state. The GPS receiver fixture underneath supplies a
// port, so the tests can also see who reads the receiver and who opens the port again. Form_Load
// comes before the calls under test, and Form_Unload gives up the link object and clears
// MapMonkeyOn.
class MapMonkeyLinkTest : public GpsReceiverTest {
 protected:
  void SetUp() override {
    GpsReceiverTest::SetUp();
    InstallMapMonkeyLink();
    // The registered fake and the test share one program, so a script changed after the load still
    // reaches the link object already made.
    RegisterFakeMonkeyTalk(platform.Runtime(), program);
  }
  static MapMonkeyLinkForm& Link() { return MapMonkeyForm(); }
  static MapMonkeyState& Monkey() { return app().navigation.mapmonkey; }
  // One tick is 100 ms of loop time, the connect timer's interval.
  void Tick(int times = 1) { platform.Loop().RunFor(std::chrono::milliseconds(100 * times)); }
  int Count(const std::string& call) const {
    int n = 0;
    // Only a whole recorded line matches, arguments included, as in "SetParentWindow 0 true".
    for (const std::string& c : program->calls) n += c == call;
    return n;
  }

  std::shared_ptr<FakeMonkeyProgram> program = std::make_shared<FakeMonkeyProgram>();
};

TEST_F(MapMonkeyLinkTest, TheConnectTimerAsksEvery100msUntilTheLinkIsUp) {
  // The third ask succeeds: one at the load, one at 100 ms and one at 200 ms.
  program->asksBeforeLinked = 3;
  Link().Form_Load();
  EXPECT_TRUE(Monkey().MapMonkeyOn);
  EXPECT_TRUE(Link().TimerConnectOn());
  EXPECT_EQ(program->connectAsks, 1) << "the load asks once";
  Tick();
  EXPECT_EQ(program->connectAsks, 2);
  EXPECT_TRUE(Link().TimerConnectOn());
  Tick();
  EXPECT_EQ(program->connectAsks, 3);
  EXPECT_FALSE(Link().TimerConnectOn()) << "linked: the timer stops";
  // Five more intervals would bring the count to 8 if the timer were still running.
  Tick(5);
  EXPECT_EQ(program->connectAsks, 3);
}

TEST_F(MapMonkeyLinkTest, WithTheProgramNotRunningTheTimerTicksOnWithoutAsking) {
  program->running = false;
  Link().Form_Load();
  Tick(10);
  EXPECT_TRUE(Link().TimerConnectOn());
  EXPECT_EQ(program->connectAsks, 0);
  EXPECT_TRUE(Monkey().MapMonkeyOn);
}

TEST_F(MapMonkeyLinkTest, ALinkUpAtTheLoadNeedsNoTimer) {
  Link().Form_Load();
  EXPECT_FALSE(Link().TimerConnectOn());
  EXPECT_EQ(program->made, 1);
  // There is no unload in between, so this second load must find the first link and leave it.
  Link().Form_Load();
  EXPECT_EQ(program->made, 1) << "loaded already: nothing new is made";
}

// The script runs after the load, lastType stands in for the type the last event left, and picture
// is the expected file name.
struct PictureCase {
  const char* name;
  std::function<void(FakeMonkeyProgram&)> script;
  std::string lastType;
  std::string picture;
};

TEST_F(MapMonkeyLinkTest, ThePictureFollowsTheProgramsStateAndTheExactManeuverName) {
  const std::vector<PictureCase> cases = {
      {"last event's type", [](FakeMonkeyProgram&) {}, "Turn Left", "MM_TurnLeft.jpg"},
      {"type in another case", [](FakeMonkeyProgram&) {}, "turn left", "MM_Empty.jpg"},
      {"maneuver text from its fifth character",
       [](FakeMonkeyProgram& p) {
         // The first four characters are skipped, so "0001Keep Right" gives "Keep Right", which
         // wins over the last event's "Turn Left". With "0001" alone nothing is left to look up,
         // and the empty picture comes out.
         p.currentManeuver = 2;
         p.maneuverText = "0001Keep Right";
       },
       "Turn Left", "MM_KeepRight.jpg"},
      {"maneuver text too short", [](FakeMonkeyProgram& p) { p.currentManeuver = 0, p.maneuverText = "0001"; },
       "Turn Left", "MM_Empty.jpg"},
      {"no route", [](FakeMonkeyProgram& p) { p.routeActive = false; }, "Turn Left", "MM_Empty.jpg"},
      {"not running", [](FakeMonkeyProgram& p) { p.running = false; }, "Turn Left", "MM_Empty.jpg"},
      {"running, not linked", [](FakeMonkeyProgram& p) { p.asksBeforeLinked = 1000; }, "Turn Left", ""},
      {"route flag fails", [](FakeMonkeyProgram& p) { p.failing = {"RouteActive"}; }, "Turn Left", "MM_Empty.jpg"},
      {"refresh fails, the rest goes on", [](FakeMonkeyProgram& p) { p.failing = {"RefreshRoute"}; }, "Arrive at Destination",
       "MM_Arrive.jpg"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    *program = FakeMonkeyProgram();
    Link().Form_Load();
    // Running the script only now makes each state arise under a link that came up at the load.
    // That is how "running, not linked" loses a link it already had.
    c.script(*program);
    Monkey().NextManeuverType = c.lastType;
    // The load asks for the connection too, so its calls are cleared; a SetConnected found below
    // must come from the picture call.
    program->calls.clear();
    // This start value matches no expected picture, so even the empty name has to be written over
    // it.
    std::string picture = "before";
    EXPECT_TRUE(Link().ManeuverPicture(picture));
    EXPECT_EQ(picture, c.picture);
    EXPECT_FALSE(Link().ManeuverPicture(picture)) << "no change: false";
    EXPECT_EQ(picture, c.picture);
    if (c.picture.empty()) {
      EXPECT_THAT(program->calls, Contains("SetConnected")) << "the link is asked for again";
    }
    // Without the unload the next case's load would find the form loaded and make no new link.
    Link().Form_Unload();
  }
}

TEST_F(MapMonkeyLinkTest, WithoutALinkObjectEveryCallFailsAndThePictureIsEmpty) {
  // With the name gone from the runtime, the load can't make a link object. The address and
  // picture calls then fall back to empty results, while ETA and Request throw.
  platform.Runtime().Objects().Unregister(kMonkeyTalkName);
  Link().Form_Load();
  EXPECT_TRUE(Monkey().MapMonkeyOn) << "the form is loaded even so";
  std::string picture;
  EXPECT_TRUE(Link().ManeuverPicture(picture));
  EXPECT_EQ(picture, "MM_Empty.jpg");
  EXPECT_EQ(Link().GetCity(), "");
  EXPECT_THROW(Link().ETA(), MonkeyTalkError);
  EXPECT_THROW(Link().Request("Remaining"), MonkeyTalkError);
  Link().Form_Unload();
  EXPECT_FALSE(Monkey().MapMonkeyOn);
}

TEST_F(MapMonkeyLinkTest, TheAddressIsFetchedEachTimeAndKeptWhenAFetchFails) {
  Link().Form_Load();
  EXPECT_EQ(Link().GetCity(), "Springfield");
  program->location = {"Oak Avenue", "Shelbyville", "62565"};
  EXPECT_EQ(Link().GetStreet(), "Oak Avenue");
  program->location = {"Elm Street", "Capital City", "60000"};
  program->failing = {"GetLocation"};
  // "Shelbyville" came in with the fetch made for GetStreet: one fetch brings street, city and zip
  // together.
  EXPECT_EQ(Link().GetCity(), "Shelbyville");
  EXPECT_EQ(Link().GetZip(), "62565");
  // Each of the four getter calls fetched once, the two failing ones included.
  EXPECT_EQ(Count("GetLocation"), 4);
}

// A fetch builds the fresh record over the older of two and only then turns
// to it: after any run of good fetches, odd or even, and after failed ones in
// a row, a failed fetch shows the last record the link gave, every field from
// that one record; a new load starts with no address.
struct AddressFetchStep {
  const char* city;
  bool fails;
  // The city expected after the step, empty as long as no fetch has succeeded.
  const char* shown;
};

TEST_F(MapMonkeyLinkTest, AFailedFetchShowsTheLastRecordAfterAnyRunOfGoodOnes) {
  Link().Form_Load();
  // The good runs are one, two and three steps long, so a failure meets either of the two records
  // as the current one. Cairo and Delft fail in a row and must both show Berlin: a failed fetch
  // may not turn to the other record.
  const AddressFetchStep steps[] = {
      {"Ames", true, ""},         {"Berlin", false, "Berlin"}, {"Cairo", true, "Berlin"},  {"Delft", true, "Berlin"},
      {"Essen", false, "Essen"},  {"Fargo", false, "Fargo"},   {"Genoa", true, "Fargo"},   {"Hilo", false, "Hilo"},
      {"Irvine", false, "Irvine"}, {"Jena", false, "Jena"},    {"Kiel", true, "Jena"},     {"Lima", false, "Lima"},
  };
  for (const AddressFetchStep& step : steps) {
    SCOPED_TRACE(step.city);
    // Street and zip are built from the city's name, so fields mixed from two records would show
    // up as a mismatch.
    program->location = {std::string(step.city) + " Road", step.city, std::string(step.city) + " 1"};
    program->failing.clear();
    if (step.fails) program->failing.insert("GetLocation");
    const std::string shown = step.shown;
    // Each getter fetches for itself, so a step makes three fetches that all succeed or all fail.
    EXPECT_EQ(Link().GetCity(), shown);
    EXPECT_EQ(Link().GetStreet(), shown.empty() ? "" : shown + " Road");
    EXPECT_EQ(Link().GetZip(), shown.empty() ? "" : shown + " 1");
  }
  Link().Form_Unload();
  // Fetching fails before the new load, so a city shown now could only be left over from the last
  // one.
  program->failing = {"GetLocation"};
  Link().Form_Load();
  EXPECT_EQ(Link().GetCity(), "") << "a new load keeps nothing from the last one";
}

// Each address field comes out clean, the one asked for and, after a failed
// fetch, the others kept from the last record.
TEST_F(MapMonkeyLinkTest, AddressFieldsLoseTheirNulBytesAlsoWhenKeptFromTheLastRecord) {
  Link().Form_Load();
  // The lengths keep the NULs inside the strings. The zip's literal is split because "\062" in one
  // piece would be read as a single octal escape, the character "2".
  program->location = {std::string("Oak\0Avenue", 10), std::string("Shelby\0ville", 12), std::string("\0" "62565", 6)};
  EXPECT_EQ(Link().GetCity(), "Shelbyville");
  program->failing = {"GetLocation"};
  EXPECT_EQ(Link().GetStreet(), "OakAvenue");
  EXPECT_EQ(Link().GetZip(), "62565");
  EXPECT_EQ(Link().GetCity(), "Shelbyville");
}

// A NUL byte is dropped wherever it stands in an answer of any short length:
// first, last, either side of every 4 and 8 byte edge; clean answers with
// bytes near 0 or with the high bit set come out unchanged.
TEST_F(MapMonkeyLinkTest, ANulByteIsDroppedWhereverItStandsInAShortAnswer) {
  // Lengths up to 40 span five 8 byte words, with the NUL tried at every position.
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string answer(length, 'a');
      answer[at] = '\0';
      ASSERT_EQ(LinkText(answer), std::string(length - 1, 'a')) << "length " << length << ", NUL at " << at;
    }
    // Bytes of value 1 beside a NUL are the hard case for a search that tests whole words by
    // subtracting one from each byte: the borrow can make them look like NULs too.
    std::string twoNuls(length, '\x01');
    twoNuls.front() = twoNuls.back() = '\0';
    // At length 1 the front and the back are the same byte, so one NUL is dropped, not two.
    ASSERT_EQ(LinkText(twoNuls), std::string(length > 1 ? length - 2 : 0, '\x01')) << "length " << length;
  }
  // The literal is split before "e" because a hex escape takes in every hex digit that follows it.
  for (const std::string& clean : {std::string("\x01\x01\x01\x01\x01\x01\x01\x01\x01"), std::string("\x80\xff\x01\x80\x7f"),
                                  std::string("Caf\xC3\xA9 Stra\xC3\x9F" "e"), std::string("12:30")})
    EXPECT_EQ(LinkText(clean), clean);
}

TEST_F(MapMonkeyLinkTest, TheNextStreetIsShownOnlyWhenItIsNotThePresentOne) {
  Link().Form_Load();
  Link().ManeuverUpdate(250, "Turn Right", "Oak Avenue");
  EXPECT_EQ(Link().ManeuverStreet(), "Oak Avenue");
  // 250 metres falls to the hundred below.
  EXPECT_EQ(Link().ManeuverDistance(), "200 METERS");
  Link().ManeuverUpdate(80, "Turn Right", "Main Street");
  EXPECT_EQ(Link().ManeuverStreet(), "") << "Main Street is where the car is";
  EXPECT_EQ(Monkey().NextManeuverType, "Turn Right");
}

TEST_F(MapMonkeyLinkTest, TheUnloadHandsTheReceiverBackAt4800WithDtrRaised) {
  // Set beforehand so that the unload is seen to clear it.
  app().navigation.gps.GPSValid = true;
  Link().Form_Load();
  // The program's screen closed the port when it opened.
  CommClose(kPort);
  lines->calls.clear();
  Link().Form_Unload();
  EXPECT_FALSE(Monkey().MapMonkeyOn);
  EXPECT_FALSE(app().navigation.gps.GPSValid);
  EXPECT_EQ(program->released, 1);
  EXPECT_FALSE(Link().MM);
  ASSERT_TRUE(CommPort(kPort).PortIsOpen);
  EXPECT_EQ(CommPort(kPort).Settings, "baud=4800 parity=N data=8 stop=1");
  EXPECT_TRUE(lines->Of(CommPort(kPort).Handle).dtr);
  EXPECT_THAT(program->calls, Contains("SetParentWindow 0 true"));
  // A second unload has nothing to end.
  lines->calls.clear();
  Link().Form_Unload();
  EXPECT_TRUE(lines->calls.empty());
  // Still the one call from the first unload.
  EXPECT_EQ(Count("SetParentWindow 0 true"), 1);
}

TEST_F(MapMonkeyLinkTest, WithoutAGpsPortTheUnloadOpensNone) {
  // The port is closed first, so finding it open at the end would mean the unload had opened it.
  CloseComPorts();
  app().shell.gpsport = 0;
  Link().Form_Load();
  Link().Form_Unload();
  EXPECT_FALSE(CommPort(kPort).PortIsOpen);
  EXPECT_FALSE(Monkey().MapMonkeyOn);
}

TEST_F(MapMonkeyLinkTest, ThePollReadsTheProgramsSentencesAndLeavesThePortAlone) {
  program->answers = {{"GetNMEA|GGA", std::string(kPartGga.substr(0, kPartGga.size() - 2))},
                      {"GetNMEA|RMC", std::string(kPartRmc.substr(0, kPartRmc.size() - 2))}};
  Link().Form_Load();
  // The port's sentence differs from the program's: position zero and 3 satellites against 48.1173
  // and 8. The values checked after the poll therefore tell which source was read.
  Send(Nmea("GPGGA,000000,0000.000,N,00000.000,E,1,03,0.9,1.0,M,0.0,M,,"));
  // The receiver's bytes wait at the port before the poll.
  for (int i = 0; i < 500 && receiver.Queued() == 0; ++i) std::this_thread::sleep_for(1ms);
  // Bytes must be waiting before the poll, or finding them there afterwards would prove nothing.
  ASSERT_GT(receiver.Queued(), 0);
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-4);
  EXPECT_EQ(Gps().GPSSats, 8);
  EXPECT_GT(receiver.Queued(), 0) << "the port is not read while the program owns the receiver";
  EXPECT_THAT(program->calls, Contains("Request GetNMEA|GGA D3Request"));
  EXPECT_THAT(program->calls, Contains("Request GetNMEA|RMC D3Request"));
}

TEST_F(MapMonkeyLinkTest, GarbageFromTheLinkIsCutAndCrashesNothing) {
  Link().Form_Load();
  program->answer = std::string(1 << 20, 'x');
  EXPECT_EQ(Link().Request("Remaining").size(), kMaxLinkText);
  program->eta = std::string("12\0:30", 6);
  EXPECT_EQ(Link().ETA(), "12:30");
  // Two-byte characters: the cut never splits one.
  program->etr = std::string(3000, '\0') + std::string(5000, 'a') + "\xC3\xA9";
  // NULs go before the cut is made. Cutting first would let the 3000 NULs use up part of the
  // limit, and the result would be shorter than kMaxLinkText.
  EXPECT_EQ(Link().ETR().size(), kMaxLinkText);
  std::string wide;
  for (int i = 0; i < 3000; ++i) wide += "\xC3\xA9";
  program->answer = "a" + wide;
  // After the one-byte "a" each two-byte character starts at an odd offset. The limit falls on the
  // second byte of one, so that whole character is left out and the text ends one byte short.
  EXPECT_EQ(Link().Request("x").size(), kMaxLinkText - 1) << "the cut backs off to the character's start";
  for (const int32_t distance : {-5, INT32_MAX, INT32_MIN}) {
    Link().ManeuverUpdate(distance, std::string(1 << 20, 'T'), std::string("Oak\0Avenue", 10));
    EXPECT_FALSE(Link().ManeuverDistance().empty());
    EXPECT_EQ(Monkey().NextManeuverType.size(), kMaxLinkText);
    EXPECT_EQ(Monkey().NextManeuverStreet, "OakAvenue");
  }
  // The poll gets the 1 MB answer cut and its buffer stays bounded.
  program->answer = std::string(1 << 20, 'x');
  PollGPS();
  EXPECT_LE(Buffer().size(), kMaxGpsBuffer);
}

TEST_F(MapMonkeyLinkTest, EventsWhileUnloadingOrAfterChangeNothing) {
  Link().Form_Load();
  Link().ManeuverUpdate(500, "Turn Left", "Oak Avenue");
  // Taken now because the unload clears the program's sink, while the posted events still need
  // somewhere to arrive.
  MonkeyTalkEvents* sink = program->sink;
  // Delivered by the unload's own pumping, while it runs.
  platform.Loop().Post([sink] { sink->ManeuverUpdate(900, "U Turn", "Elm Street"); });
  platform.Loop().Post([sink] { sink->MapMonkeyClosed(1); });
  Link().Form_Unload();
  // The values from before the unload stand: neither the 900 metre event nor the close got
  // through.
  EXPECT_EQ(Monkey().NextManeuverDistance, 500);
  EXPECT_EQ(Monkey().NextManeuverType, "Turn Left");
  EXPECT_EQ(program->sink, nullptr) << "the link no longer listens";
  // Called on the form directly, since the program no longer has a sink to reach it by.
  Link().ManeuverUpdate(700, "U Turn", "Elm Street");
  Link().MapMonkeyClosed(0);
  EXPECT_EQ(Monkey().NextManeuverDistance, 500);
  // A close event that was acted on would have started a second unload and taken the window out
  // again.
  EXPECT_EQ(Count("SetParentWindow 0 true"), 1);
}

}  // namespace mapmonkey_link
}  // namespace dw::test
