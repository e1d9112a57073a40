// The speech engine started on first use: nothing is made before a text is
// spoken, questions about speaking start nothing, the engine is made once
// (also when it cannot start), and what is spoken reaches it in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/speech/LazyVoice.h"

namespace dw {
namespace {

class Recorder : public SpeechObject, public TextSpeaker {
 public:
  bool Initialized() override { return true; }
  void Speak(const std::string& text, int32_t flags) override { spoken.push_back(text + "|" + std::to_string(flags)); }
  bool WaitUntilDone(int32_t) override { return !busy; }
  bool Speaking() override { return busy; }
  std::vector<std::string> spoken;
  bool busy = true;
};

TEST(LazyVoice, StartsTheEngineOnTheFirstTextOnly) {
  int made = 0;
  auto engine = std::make_shared<Recorder>();
  LazyVoice voice([&]() -> std::shared_ptr<platform::Object> {
    ++made;
    return engine;
  });
  EXPECT_FALSE(voice.Speaking());
  EXPECT_TRUE(voice.WaitUntilDone(100));
  EXPECT_EQ(made, 0) << "asking whether it speaks starts nothing";
  EXPECT_FALSE(voice.Started());

  voice.Speak("one", 1);
  voice.Speak("two", 0);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(engine->spoken, (std::vector<std::string>{"one|1", "two|0"}));
  EXPECT_TRUE(voice.Speaking()) << "the engine answers once started";
  EXPECT_FALSE(voice.WaitUntilDone(0));
  engine->busy = false;
  EXPECT_FALSE(voice.Speaking());
}

TEST(LazyVoice, AnEngineThatCannotStartIsTriedOnceAndStaysSilent) {
  struct Case {
    const char* name;
    std::shared_ptr<platform::Object> made;
  };
  // None at all, and an object that cannot speak.
  const Case cases[] = {{"none", nullptr}, {"no speaker", std::make_shared<platform::Object>()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int tries = 0;
    LazyVoice voice([&] {
      ++tries;
      return c.made;
    });
    voice.Speak("hello", 0);
    voice.Speak("again", 0);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(voice.Started());
    EXPECT_FALSE(voice.Speaking());
    EXPECT_TRUE(voice.WaitUntilDone(0));
  }
}

}  // namespace
}  // namespace dw
