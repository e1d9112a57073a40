// The small services of the platform layer: objects by name, display modes,
// the message box and the choice of display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/DisplayFactory.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/system/Log.h"
#include "platform/forms/MessageBox.h"
#include "platform/system/ObjectFactory.h"
#include "platform/Runtime.h"

namespace dw::platform {
namespace {

// The tests cover four separate services, each with its own local objects: a factory that makes
// objects by name, a fake list of display modes, a message box without a window, and the choice
// between the "sdl" and "headless" displays. Speaker, Voice and Mixer exist for the factory test,
// where a typed Create must tell one kind of Object from another. The log sink and the DW_DISPLAY
// variable belong to the whole process, so the tests that change them put them back before they
// end.
struct Speaker : Object {
  virtual std::string Say() const = 0;
};
struct Voice : Speaker {
  std::string Say() const override { return "hello"; }
};
// An Object that is not a Speaker, so that a registered name can be asked for as the wrong type.
struct Mixer : Object {};

// Every failure to create shows as a null pointer: an unknown name, a name removed again, an
// object of another type, or a maker that itself returns null. Register and Unregister report
// theirs as false.
TEST(ObjectFactory, MakesRegisteredNamesInAnyCaseAndAnswersNoneOtherwise) {
  ObjectFactory factory;
  EXPECT_EQ(factory.Create("SAPI.SpVoice"), nullptr);  // nothing is registered at first
  ASSERT_TRUE(factory.Register("SAPI.SpVoice", [] { return std::make_unique<Voice>(); }));
  factory.Register("Mixer.Object", [] { return std::make_unique<Mixer>(); });
  auto voice = factory.Create<Speaker>("sapi.spvoice");
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->Say(), "hello");
  EXPECT_EQ(factory.Create<Speaker>("MIXER.OBJECT"), nullptr);  // a mixer is no speaker
  EXPECT_EQ(factory.Create<Speaker>("Unknown.Thing"), nullptr);
  EXPECT_TRUE(factory.Unregister("Sapi.SpVoice"));
  EXPECT_FALSE(factory.Unregister("Sapi.SpVoice"));
  EXPECT_EQ(factory.Create<Speaker>("SAPI.SpVoice"), nullptr);
  // An empty name and an empty maker are refused at registration, unlike the maker below, which is
  // accepted and yields nothing only when called.
  EXPECT_FALSE(factory.Register("", [] { return std::make_unique<Voice>(); }));
  EXPECT_FALSE(factory.Register("x", nullptr));
  factory.Register("Empty", [] { return std::unique_ptr<Object>(); });
  EXPECT_EQ(factory.Create("empty"), nullptr);
}

TEST(FakeDisplayModes, RecordsEveryRequestAndSetsOnlyOfferedModes) {
  FakeDisplayModes modes(DisplayMode{800, 480, 32, 60},
                         {DisplayMode{800, 480, 32, 60}, DisplayMode{800, 600, 32, 75}, DisplayMode{1024, 768, 16, 60}});
  // A rate of 0 leaves the rate open, so the offered 800x600 mode at 75 is taken. Asking for 60
  // below names a rate and fails, and the current mode stays as it was.
  EXPECT_TRUE(modes.SetMode(800, 600, 32, 0));
  EXPECT_EQ(modes.CurrentMode(), (DisplayMode{800, 600, 32, 75}));
  EXPECT_FALSE(modes.SetMode(800, 600, 32, 60));  // that rate is not offered
  EXPECT_FALSE(modes.SetMode(-1, 0, 0, 0));
  EXPECT_EQ(modes.CurrentMode(), (DisplayMode{800, 600, 32, 75}));
  // Refused requests are recorded as well, with the values as asked: the first entry keeps its
  // rate of 0 rather than the 75 that was set.
  ASSERT_EQ(modes.Calls().size(), 3u);
  EXPECT_EQ(modes.Calls()[0], (DisplayMode{800, 600, 32, 0}));
  EXPECT_EQ(modes.Calls()[2], (DisplayMode{-1, 0, 0, 0}));
}

TEST(MessageBox, HeadlessWritesTheLogAndReturnsAtOnce) {
  std::vector<std::string> log;
  SetPlatformLogSink([&](const std::string& line) { log.push_back(line); });
  MessageBox box;
  ::testing::internal::CaptureStderr();
  box.Show("skins/x does not contain a valid skin!", "Dashwright", MessageIcon::Critical);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The sink holds a reference to the local log vector, so it must be taken out before the vector
  // goes away.
  SetPlatformLogSink(nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "MessageBox: Dashwright (critical): skins/x does not contain a valid skin!");
  EXPECT_EQ(err, log[0] + "\n");
}

// With a recorder set, the box's text goes to the callback and nothing reaches stderr. The
// trailing 1 is the numeric value of MessageIcon::Critical.
TEST(MessageBox, ARecorderTakesTheBoxInstead) {
  MessageBox box;
  std::vector<std::string> seen;
  box.SetRecorder([&](const std::string& text, const std::string& title, MessageIcon icon) {
    seen.push_back(title + "|" + text + "|" + std::to_string(static_cast<int>(icon)));
  });
  ::testing::internal::CaptureStderr();
  box.Show("ALERT!", "HORM ERROR", MessageIcon::Critical);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"HORM ERROR|ALERT!|1"}));
}

// A known name wins in any case of letters, even "SDL" with no server. An unset, empty or unknown
// value leaves the choice to the server flag, so "bogus" with a server gives "sdl".
TEST(DisplayChoice, DwDisplayDecidesElseTheServerDoes) {
  struct Case { const char* env; bool server; const char* want; };
  const Case cases[] = {
      {"headless", true, "headless"}, {"SDL", false, "sdl"},     {nullptr, true, "sdl"},
      {nullptr, false, "headless"},   {"bogus", true, "sdl"},    {"", false, "headless"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDisplayKind(c.env, c.server), c.want) << (c.env ? c.env : "(unset)") << " " << c.server;
}

TEST(DisplayChoice, HeadlessRuntimeFakesTheModesAndRunsOnTheRealClock) {
  const char* old = std::getenv("DW_DISPLAY");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("DW_DISPLAY", "headless", 1);
  auto runtime = Runtime::Open(640, 360, false);
  // Restored as soon as the runtime is open, ahead of the checks. A variable that was unset is
  // removed rather than left as an empty one.
  old ? ::setenv("DW_DISPLAY", saved.c_str(), 1) : ::unsetenv("DW_DISPLAY");
  EXPECT_EQ(runtime->GetDisplay().Kind(), "headless");
  EXPECT_EQ(runtime->GetDesktop().Width(), 640);
  EXPECT_EQ(runtime->Modes().CurrentMode(), (DisplayMode{640, 360, 32, 60}));
  EXPECT_TRUE(runtime->GetClock().Blocks());
  const auto start = runtime->GetClock().Now();
  runtime->Loop().PumpFor(std::chrono::milliseconds(20), std::chrono::milliseconds(5));
  // The real clock may run past the requested time, so only the lower bound of 20 ms can be
  // checked.
  EXPECT_GE(runtime->GetClock().Now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace dw::platform
