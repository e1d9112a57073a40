// Delivery of queued events: one per tick, in order, never inside a member.
#include "touchlist/TouchListEvents.h"
#include "touchlist/TouchListFixture.h"

namespace dw::test {
namespace {

// Tags queued by list members such as SetValue and Clear are followed here until they reach a
// handler. They collect in the list until MakeTransparent starts delivery; from then on a timer is
// armed while a tag waits, and one Tick hands over one tag. The outcome is read from the shared
// vector raised, which grows across ticks, so its order is checked along with its contents. The
// later tests change the list, its handlers or its screen from inside or between deliveries.
TEST_F(TouchListTest, TagsWaitUntilDeliveryStartsThenGoOneATickInOrder) {
  AddItems(10);
  list->View.LaidOut = true;
  list->SetValue(7);
  list->Clear(2);  // queues CLCK2 then SCRL after CLCK7
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_TRUE(raised.empty());  // no delivery before MakeTransparent

  list->MakeTransparent(0, 0);
  EXPECT_TRUE(list->DeliveringEvents());
  EXPECT_TRUE(raised.empty());  // starting delivery raises nothing by itself
  // Each row is the whole of raised after that tick, not just the newest event, because nothing
  // clears the vector between ticks.
  const std::vector<std::vector<std::string>> afterTick = {
      {"CLCK7"}, {"CLCK7", "CLCK2"}, {"CLCK7", "CLCK2", "SCRL"}};
  for (const auto& want : afterTick) {
    Tick();
    EXPECT_EQ(raised, want);
  }
  // A fourth tick finds the queue empty. The size stays 3, so no tag is raised twice.
  Tick();
  EXPECT_EQ(raised.size(), 3u);
}

TEST_F(TouchListTest, TheEventTimerRunsOnlyWhileATagWaits) {
  AddItems(10);
  list->MakeTransparent(0, 0);
  EXPECT_TRUE(list->DeliveringEvents());
  EXPECT_FALSE(list->EventTimerArmed());  // shown with nothing queued: no ticks

  // Two tags are queued so that the timer can be checked on both sides of the last one: still
  // armed while CLCK5 waits, disarmed once it is raised.
  list->SetValue(3);
  list->SetValue(5);
  EXPECT_TRUE(list->EventTimerArmed());
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK3"}));
  EXPECT_TRUE(list->EventTimerArmed());  // one more waits
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK3", "CLCK5"}));
  EXPECT_FALSE(list->EventTimerArmed());  // the queue emptied

  // A tag queued later is delivered a step after it was queued, not at once.
  platform.Clock().Advance(std::chrono::milliseconds(50));
  // Time passes while nothing is queued. CLCK7 must not count that time as its own wait, so the
  // DoEvents after SetValue(7), with the clock unmoved, has to leave raised at two entries.
  platform.Loop().DoEvents();
  list->SetValue(7);
  ASSERT_TRUE(list->EventTimerArmed());
  platform.Loop().DoEvents();
  EXPECT_EQ(raised.size(), 2u);
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK3", "CLCK5", "CLCK7"}));
  EXPECT_FALSE(list->EventTimerArmed());
}

TEST_F(TouchListTest, ATagQueuedByAHandlerKeepsTheTimerArmedForIt) {
  AddItems(10);
  list->MakeTransparent(0, 0);
  list->Events.Click = [&](int32_t i) {
    raised.push_back("CLCK" + std::to_string(i));
    // Only CLCK2 queues a follow-up. CLCK4 queues nothing, which lets the timer disarm after the
    // second tick.
    if (i == 2) list->SetValue(4);
  };
  list->SetValue(2);
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK2"}));
  EXPECT_TRUE(list->EventTimerArmed());
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK2", "CLCK4"}));
  EXPECT_FALSE(list->EventTimerArmed());
}

TEST_F(TouchListTest, TagsQueuedBeforeTheListIsShownArmNoTimer) {
  AddItems(10);
  list->SetValue(3);
  EXPECT_FALSE(list->EventTimerArmed());
  // Unloading a screen that was never shown must not count as a start of delivery either, so the
  // next SetValue still arms nothing.
  ASSERT_TRUE(platform.Desktop().Unload(screen->Handle()));
  list->SetValue(4);
  EXPECT_FALSE(list->EventTimerArmed());
}

TEST_F(TouchListTest, EveryKindOfTagRaisesItsEvent) {
  struct Case {
    std::string tag;
    std::vector<std::string> raised;
  };
  // A bare FLCK counts as true, and a blank before the number is accepted. Unknown, cut short or
  // empty tags raise nothing, and neither does CLCK99999999999: its number does not fit an
  // int32_t, and the tag is dropped rather than clamped.
  const Case cases[] = {
      {"CLCK12", {"CLCK12"}}, {"DBCK3", {"DBCK3"}},     {"MDWN0", {"MDWN0"}},
      {"SCLK5", {"SCLK5"}},   {"SCRL", {"SCRL"}},       {"FLCK+", {"Flick(true)"}},
      {"FLCK-", {"Flick(false)"}}, {"FLCK", {"Flick(true)"}}, {"XXXX1", {}},
      {"CLC", {}},            {"", {}},                 {"CLCK99999999999", {}},
      {"CLCK 4", {"CLCK4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    raised.clear();
    // RaiseEventTag is called directly on its own set of handlers, so queue and timer play no
    // part. Each handler rebuilds the tag from its argument, which checks the parsed number too:
    // CLCK12 passes 12 and comes back as CLCK12.
    TouchListEvents events;
    events.Click = [&](int32_t i) { raised.push_back("CLCK" + std::to_string(i)); };
    events.DBLClick = [&](int32_t i) { raised.push_back("DBCK" + std::to_string(i)); };
    events.MouseDown = [&](int32_t i) { raised.push_back("MDWN" + std::to_string(i)); };
    events.SelClick = [&](int32_t i) { raised.push_back("SCLK" + std::to_string(i)); };
    events.Scrolled = [&] { raised.push_back("SCRL"); };
    events.Flick = [&](bool lr) { raised.push_back(lr ? "Flick(true)" : "Flick(false)"); };
    RaiseEventTag(c.tag, events);
    EXPECT_EQ(raised, c.raised);
  }
}

TEST_F(TouchListTest, AHandlerThatChangesTheListIsNotReentered) {
  AddItems(5);
  list->MakeTransparent(0, 0);
  // Counts handler calls in progress. A delivery from within the handler would raise it to 2 and
  // fail the check.
  int depth = 0;
  list->Events.Click = [&](int32_t i) {
    ++depth;
    EXPECT_EQ(depth, 1);
    raised.push_back("CLCK" + std::to_string(i));
    if (i == 1) {
      list->SetValue(3);  // queues; raises nothing here
      platform.Loop().DoEvents();
      platform.Clock().Advance(std::chrono::milliseconds(5));
      platform.Loop().DoEvents();  // a wait inside the handler does not deliver again
    }
    --depth;
  };
  list->SetValue(1);
  EXPECT_TRUE(raised.empty());
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK1"}));
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK1", "CLCK3"}));
}

TEST_F(TouchListTest, AHandlerMayReplaceItselfAndTagsWithoutListenersAreUsedUp) {
  AddItems(5);
  list->MakeTransparent(0, 0);
  list->Events.Scrolled = nullptr;
  list->Events.Click = [&](int32_t i) {
    // Click is replaced while it is running, and the next line still uses the captures of the old
    // handler. Delivery therefore has to keep the running handler alive until it returns.
    list->Events.Click = [&](int32_t j) { raised.push_back("second" + std::to_string(j)); };
    raised.push_back("first" + std::to_string(i));
  };
  list->View.LaidOut = true;
  list->SetValue(2);
  list->CenterList();
  list->SetValue(4);
  // Three ticks are needed although only two events are recorded: the scroll tag between the two
  // clicks has no listener but still uses up its turn.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"first2", "second4"}));
  EXPECT_TRUE(list->QueuedEvents().empty());
}

TEST_F(TouchListTest, AnUnloadedScreenStopsDelivery) {
  AddItems(3);
  list->MakeTransparent(0, 0);
  list->SetValue(2);
  ASSERT_TRUE(platform.Desktop().Unload(screen->Handle()));
  Tick();
  EXPECT_TRUE(raised.empty());
}

TEST_F(TouchListTest, AHandlerMayUnloadTheScreenOfItsList) {
  AddItems(3);
  list->MakeTransparent(0, 0);
  list->Events.Click = [&](int32_t i) {
    raised.push_back("CLCK" + std::to_string(i));
    platform.Desktop().Unload(screen->Handle());
  };
  list->SetValue(2);
  // CLCK1 is already waiting when the handler of CLCK2 unloads the screen, and the second tick
  // must not raise it.
  list->SetValue(1);
  Tick();
  Tick();
  EXPECT_EQ(raised, (std::vector<std::string>{"CLCK2"}));
}

TEST_F(TouchListTest, FastModeThatCannotStartFallsBackToLabels) {
  list->DisplayMode = 3;
  list->ShowDirs = true;
  list->SetBounds(10, 20, 0, 0);  // no surface of no size
  list->MakeTransparent(10, 20);
  // The failure costs only the display mode, which drops from 3 to 0. Delivery of events starts
  // all the same.
  EXPECT_EQ(list->DisplayMode, 0);
  EXPECT_FALSE(list->View.LaidOut);
  EXPECT_TRUE(list->DeliveringEvents());
}

}  // namespace
}  // namespace dw::test
