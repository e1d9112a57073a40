// "say" and "talk" through the dispatcher: the speech service asked with
// the player lowered, or the speech engine asked directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/CommandFixture.h"
#include "playback/speech/TextSpeaker.h"
#include "startup/OutsideObjects.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A speech engine that notes what it is asked to speak.
class SpeechRecorder : public SpeechObject, public TextSpeaker {
 public:
  bool Initialized() override { return true; }
  void Speak(const std::string& text, int32_t flags) override {
    spoken.push_back(text + "|" + std::to_string(flags));
  }
  bool WaitUntilDone(int32_t) override { return true; }
  bool Speaking() override { return false; }
  std::vector<std::string> spoken;
};

class SpeechWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().startup.SpeechVoice = engine;
    Hooks().SpeakText = [this](const std::string& text, bool duck) {
      asked.push_back(text + (duck ? "|duck" : "|no duck"));
    };
    RecordEndOfChain();
  }
  std::shared_ptr<SpeechRecorder> engine = std::make_shared<SpeechRecorder>();
  std::vector<std::string> asked;
};

TEST_F(SpeechWordsTest, SayAsksTheSpeechServiceWithThePlayerLowered) {
  app().shell.voice = false;
  Run("\"say;Hello\"");
  Run("\"SAY;Good morning;ignored\"");
  EXPECT_THAT(asked, ElementsAre("Hello|duck", "Good morning|duck"));
  // Whether to speak is the service's to decide: the engine is not asked.
  EXPECT_THAT(engine->spoken, IsEmpty());
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(SpeechWordsTest, TalkSpeaksAtOnceWhateverTheVoiceSetting) {
  app().shell.voice = false;
  app().shell.sapi5 = true;
  Run("\"talk;Hello\"");
  app().shell.sapi5 = false;
  Run("\"talk;Hello again;x\"");
  EXPECT_THAT(engine->spoken, ElementsAre("Hello|1", "Hello again|0"));
  EXPECT_THAT(asked, IsEmpty());
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(SpeechWordsTest, WithoutAnEngineOrAServiceNothingIsSpokenAndNothingBreaks) {
  // An engine that cannot speak a text is not asked.
  class Silent : public SpeechObject {
    bool Initialized() override { return true; }
  };
  app().startup.SpeechVoice = std::make_shared<Silent>();
  Run("\"talk;Hello\"");
  app().startup.SpeechVoice.reset();
  Hooks().SpeakText = nullptr;
  Run("\"talk;Hello\"");
  Run("\"say;Hello\"");
  EXPECT_THAT(unmatched, IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
