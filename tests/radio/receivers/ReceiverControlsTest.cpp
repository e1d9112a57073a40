// The main window's receiver slots: made by name once and kept, events held
// back until the loop runs, a bounded queue, and a holder dropped while a
// round of events is still posted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/loop/EventLoop.h"
#include "platform/system/ObjectFactory.h"
#include "radio/receivers/ReceiverControls.h"
#include "command/CommandFixture.h"

namespace dw::test {
namespace receivercontrols {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A control that raises what the test asks, as a receiver's answer would
// come while a call runs.
class EchoControl : public ReceiverControl {
 public:
  std::vector<std::string>* heard = nullptr;
  void Say(const std::string& what) {
    QueueEvent([heard = heard, what] { heard->push_back(what); });
  }
};

// The dispatcher's fixture brings the debug log in a folder of its own.
class ReceiverControlsTest : public CommandTest {
 protected:
  platform::ObjectFactory& Factory() { return platform.Runtime().Objects(); }
};

TEST_F(ReceiverControlsTest, ASlotIsMadeByItsClassNameOnceAndKept) {
  int made = 0;
  Factory().Register("XMComm", [&made]() -> std::unique_ptr<platform::Object> {
    ++made;
    return std::make_unique<EchoControl>();
  });
  ReceiverControls& holder = Receivers();
  EXPECT_EQ(holder.Held(ReceiverSlot::XM), nullptr);
  ReceiverControl* first = holder.Create(ReceiverSlot::XM);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(holder.Create(ReceiverSlot::XM), first) << "a later power-on reuses the control";
  EXPECT_EQ(made, 1);
  EXPECT_NE(holder.Get<EchoControl>(ReceiverSlot::XM), nullptr);
  EXPECT_EQ(holder.Held(ReceiverSlot::HD), nullptr) << "the slots are apart";

  struct Missing {
    ReceiverSlot slot;
    const char* why;
  };
  for (const Missing& m : {Missing{ReceiverSlot::SR, "no Sirius control registered"},
                           Missing{ReceiverSlot::HD, "no HD Radio control registered"}}) {
    std::string why;
    EXPECT_EQ(holder.Create(m.slot, &why), nullptr);
    EXPECT_EQ(why, m.why);
  }
  // A maker that makes another kind of object fills no slot.
  Factory().Register("SiriusComm", [] { return std::make_unique<platform::Object>(); });
  EXPECT_EQ(holder.Create(ReceiverSlot::SR), nullptr);
  EXPECT_EQ(ReceiverSlotOf(ReceiverSlot::HD).field, "oHD");
  EXPECT_EQ(ReceiverSlotOf(ReceiverSlot::SR).className, "SiriusComm");
}

TEST_F(ReceiverControlsTest, EventsWaitForTheLoopInTheOrderRaised) {
  std::vector<std::string> heard;
  auto control = std::make_unique<EchoControl>();
  control->heard = &heard;
  EchoControl* echo = control.get();
  Receivers().Put(ReceiverSlot::HD, std::move(control));
  echo->Say("one");
  echo->Say("two");
  EXPECT_THAT(heard, IsEmpty()) << "never inside the call that raised them";
  EXPECT_EQ(Receivers().Queued(), 2u);
  platform.Loop().DoEvents();
  EXPECT_THAT(heard, ElementsAre("one", "two"));
  EXPECT_EQ(Receivers().Queued(), 0u);

  // An event that makes the control answer again: the answer waits for the
  // next round.
  std::vector<std::string> nested;
  auto talker = std::make_unique<EchoControl>();
  EchoControl* t = talker.get();
  t->heard = &nested;
  Receivers().Put(ReceiverSlot::SR, std::move(talker));
  t->Say("first");
  platform.Loop().Post([t] { t->Say("raised meanwhile"); });
  platform.Loop().DoEvents();
  EXPECT_THAT(nested, ElementsAre("first"));
  platform.Loop().DoEvents();
  EXPECT_THAT(nested, ElementsAre("first", "raised meanwhile"));
}

TEST_F(ReceiverControlsTest, TheQueueIsBoundedAndTellsWhatItDropped) {
  std::vector<std::string> heard;
  auto control = std::make_unique<EchoControl>();
  control->heard = &heard;
  EchoControl* echo = control.get();
  Receivers().Put(ReceiverSlot::HD, std::move(control));
  for (size_t i = 0; i < kMaxQueuedReceiverEvents + 500; ++i) echo->Say("e");
  EXPECT_EQ(Receivers().Queued(), kMaxQueuedReceiverEvents);
  platform.Loop().DoEvents();
  EXPECT_EQ(heard.size(), kMaxQueuedReceiverEvents);
  const std::vector<std::string> warnings = LogStarting("WARNING! Receiver control:");
  ASSERT_EQ(warnings.size(), 2u) << "one line when the queue fills, one when it is handled";
  EXPECT_THAT(warnings[1], ::testing::HasSubstr("500 events were dropped"));
}

TEST_F(ReceiverControlsTest, AHolderDroppedWithARoundPostedLeavesNothingBehind) {
  std::vector<std::string> heard;
  auto control = std::make_unique<EchoControl>();
  control->heard = &heard;
  EchoControl* echo = control.get();
  Receivers().Put(ReceiverSlot::HD, std::move(control));
  echo->Say("late");
  app().radio.Receivers.reset();
  platform.Loop().DoEvents();
  EXPECT_THAT(heard, IsEmpty());
}

}  // namespace receivercontrols
}  // namespace dw::test
