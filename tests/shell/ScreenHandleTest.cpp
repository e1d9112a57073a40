// Screens are made with their window and controls, reached by checked
// handles, and freed only when the event loop has unwound.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TimerControl.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "shell/Colour.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ScreenHandles = ScreenTest;

TEST_F(ScreenHandles, ANewScreenIsHiddenWithItsControlsAndEmptyTables) {
  SkinForm& s = screen();
  EXPECT_TRUE(handle.Loaded());
  EXPECT_EQ(s.Handle(), handle);
  EXPECT_EQ(platform.Desktop().Get(s.hWnd()), &s.Window());
  EXPECT_FALSE(s.Window().Visible());
  EXPECT_EQ(s.Window().Opacity(), 255);
  EXPECT_FALSE(s.Window().ClickThrough());
  EXPECT_EQ(s.Tag, "");

  // A table of size 1 is the untouched state, so a size here is not the number of things added.
  // The label count is text and already reads "1" for a new screen, while the button count in the
  // handler test below reads "1" after one AddBtn, so don't expect the two to count alike.
  EXPECT_EQ(s.ButtonTable().size(), 1u);
  EXPECT_EQ(s.LabelTable().size(), 1u);
  EXPECT_EQ(s.StyleTable().size(), 1u);
  EXPECT_EQ(s.SliderTable().size(), 1u);
  EXPECT_EQ(s.IndicatorTable().size(), 1u);
  EXPECT_EQ(s.GetLabelCount(), "1");
  EXPECT_EQ(s.SliderStyleSlots(), 0);

  ASSERT_NE(s.TimerUpdate, nullptr);
  EXPECT_EQ(s.TimerUpdate->Interval(), 100);
  EXPECT_FALSE(s.TimerUpdate->Enabled());
  ASSERT_EQ(s.txt.size(), 1u);
  EXPECT_FALSE(s.txt[0]->Visible());
  EXPECT_TRUE(s.txt[0]->MultiLine());
  EXPECT_FALSE(s.FirstTextboxIsUsed());
  ASSERT_EQ(s.PlainLabels.size(), 1u);
  EXPECT_TRUE(s.PlainLabels[0]->TransparentBack());
  EXPECT_EQ(s.PlainLabels[0]->Font().name, "Arial");
  EXPECT_DOUBLE_EQ(s.PlainLabels[0]->Font().size, 8.25);
  ASSERT_NE(s.Pic(5), nullptr);
  EXPECT_EQ(s.Pic(5)->BackColour(), kKeyColour);
  EXPECT_TRUE(s.Pic(5)->AutoSize());
  EXPECT_FALSE(s.Pic(5)->Visible());
  EXPECT_EQ(s.Pic(0), nullptr);
  ASSERT_EQ(s.SF.size(), 1u);  // the template, never a movie
  // The four lists exist hidden, each knowing its screen.
  for (TouchList* list : {s.PL, s.DL, s.PB, s.CL}) {
    // Has to be an ASSERT: the next two lines go through the pointer, and an EXPECT would carry on
    // into a null one.
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(list->Host, handle);
  }
  EXPECT_EQ(s.Window().FindAs<TouchList>("cl"), s.CL);
  EXPECT_EQ(s.TW, nullptr);
  EXPECT_NE(s.hDC(), 0u);
}

TEST_F(ScreenHandles, UnloadingHidesAtOnceAndTheHandleReportsTheScreenGone) {
  screen().Window().Show();
  // Taken while the screen is still loaded, because hWnd() is reached through the handle, which no
  // longer leads to a screen after the unload.
  const platform::FormHandle window = screen().hWnd();
  EXPECT_TRUE(UnloadScreen(handle));
  EXPECT_FALSE(handle.Loaded());
  EXPECT_EQ(handle.Get(), nullptr);
  // A gone screen answers in two ways: Get() gives null, for callers that can cope, and
  // dereferencing throws ScreenGone.
  EXPECT_THROW(*handle, ScreenGone);
  EXPECT_EQ(platform.Desktop().Get(window), nullptr);
  // Unloading twice, or through a handle that was never given a screen, is answered with false and
  // changes nothing in the count checked below.
  EXPECT_FALSE(UnloadScreen(handle));
  EXPECT_FALSE(UnloadScreen(ScreenHandle{}));
  EXPECT_EQ(app().screen.Loaded.Count(), 0u);
}

TEST_F(ScreenHandles, UnloadingTheWindowUnloadsTheScreen) {
  // This goes the other way round from UnloadScreen: the desktop drops the window, and the
  // screen's handle has to notice.
  EXPECT_TRUE(platform.Desktop().Unload(screen().hWnd()));
  EXPECT_FALSE(handle.Loaded());
}

TEST_F(ScreenHandles, HandlesAreNeverReused) {
  const ScreenHandle first = handle;
  UnloadScreen(first);
  // Lets the first screen be freed before the second is made. Otherwise the two would differ
  // merely because both still existed.
  platform.Loop().DoEvents();
  const ScreenHandle second = NewScreen();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.Loaded());
  EXPECT_FALSE(first.Loaded());
  EXPECT_EQ(app().screen.Loaded.Count(), 1u);
}

// Runs under AddressSanitizer in the sanitizer build: touching the screen
// after it was freed would be reported there.
TEST_F(ScreenHandles, AScreenUnloadedInItsOwnHandlerLivesUntilTheLoopUnwinds) {
  auto layer = std::make_shared<MemoryBitmap>();
  screen().DCPic(3, layer);
  // The test gives up its own reference on the next line, so the weak pointer lives exactly as
  // long as something in the screen holds the bitmap.
  std::weak_ptr<MemoryBitmap> layerSeen = layer;
  layer.reset();

  // An ASSERT that fails inside the lambda leaves just the lambda. This flag stays false then, and
  // also when the timer never fires, and the check after the loop stops the test.
  bool ran = false;
  screen().TimerUpdate->SetEnabled(true);
  screen().TimerUpdate->SetOnTimer([&, h = handle] {
    // Bound before the unload, since *h would throw ScreenGone afterwards.
    SkinForm& self = *h;
    ASSERT_TRUE(UnloadScreen(h));
    // Gone for everyone who asks by handle, but still whole for this handler.
    EXPECT_FALSE(h.Loaded());
    EXPECT_FALSE(self.Window().Visible());
    self.AddBtn(R"(B,1,2,3,4,"after")");
    self.Tag = "still here";
    EXPECT_EQ(self.GetButtonCount(), "1");
    EXPECT_FALSE(layerSeen.expired());
    EXPECT_EQ(self.DCPic(3).Bitmap(), layerSeen.lock().get());
    ran = true;
  });
  // The timer's interval is 100 ms, so this step makes one tick due.
  platform.Clock().Advance(std::chrono::milliseconds(100));
  platform.Loop().DoEvents();
  ASSERT_TRUE(ran);
  // The loop has unwound: the screen and its pictures are freed.
  EXPECT_TRUE(layerSeen.expired());
  EXPECT_EQ(app().screen.Loaded.Count(), 0u);
}

TEST_F(ScreenHandles, TheWindowsInputReachesTheScreenOnlyWhileItIsLoaded) {
  int ticks = 0;
  screen().TimerUpdate->SetOnTimer([&] { ++ticks; });
  screen().TimerUpdate->SetEnabled(true);
  platform.Clock().Advance(std::chrono::milliseconds(100));
  platform.Loop().DoEvents();
  EXPECT_EQ(ticks, 1);
  UnloadScreen(handle);
  // The same step gave one tick above; a timer that outlived its window would bring the count to
  // 2.
  platform.Clock().Advance(std::chrono::milliseconds(100));
  platform.Loop().DoEvents();
  EXPECT_EQ(ticks, 1);  // the heartbeat stopped with its window
}

}  // namespace
}  // namespace dw::test
