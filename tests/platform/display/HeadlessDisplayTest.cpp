/*
 * Checks a display that keeps the presented picture in memory, where it can be read back by pixel
 * or as a PNG. Most tests draw on a form, refresh it and run the loop, which carries the change to
 * the display as a new frame; an unchanged desktop presents nothing. PNG dumps are decoded by two
 * small helpers that read the header at fixed offsets and inflate the rows. The last test opens a
 * modal box whose wait must keep timers going, since a timer closes it.
 */
#include "platform/display/HeadlessDisplay.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/forms/Label.h"
#include "platform/forms/MessageBox.h"
#include "platform/pictures/PngWriter.h"
#include "platform/loop/Timer.h"
#include "support/HeadlessPlatform.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

// Joins the bytes highest first, so 00 00 00 28 gives 40. The unsigned cast keeps a byte of 0x80
// or more from being sign-extended over the bits above it. Four bytes must remain from the given
// position.
uint32_t BigEndian(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// The RGB rows of a PNG file as our writer lays it out (one IDAT chunk).
std::vector<unsigned char> DecodeRows(const std::string& png, uint32_t& w, uint32_t& h) {
  // The width comes after the 8-byte signature and the first chunk's length and type, 4 bytes
  // each: 8 + 4 + 4 = 16.
  w = BigEndian(png, 16);
  h = BigEndian(png, 20);
  const std::size_t idat = png.find("IDAT");
  const uint32_t len = BigEndian(png, idat - 4);
  // Each row has one filter byte ahead of its 3 bytes per pixel: a 40x30 picture needs 30 * 121 =
  // 3630 bytes.
  std::vector<unsigned char> raw(static_cast<std::size_t>(h) * (w * 3 + 1));
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(png.data() + idat + 4), len) != Z_OK) raw.clear();
  return raw;
}

TEST(HeadlessDisplay, AnAreaPresentedTakesOnlyThatRectangleOfTheFrame) {
  HeadlessDisplay display(40, 30);
  Surface frame(40, 30, 0xFF0000FFu);
  display.PresentArea(frame, Rect{0, 0, 1, 1});  // the first frame is taken whole
  EXPECT_EQ(display.Frame().Pixel(39, 29), 0xFF0000FFu);
  frame.Fill(0xFF00FF00u);
  // Asks for columns 30 to 49 and rows 20 to 39; a 40x30 frame leaves 10 of each.
  display.PresentArea(frame, Rect{30, 20, 20, 20});  // cut to the frame
  EXPECT_EQ(display.RowsLastPresented(), 10);
  EXPECT_EQ(display.Frame().Pixel(30, 20), 0xFF00FF00u);
  EXPECT_EQ(display.Frame().Pixel(39, 29), 0xFF00FF00u);
  // One pixel left of the area and one above it keep the old blue, though the source frame is now
  // green throughout.
  EXPECT_EQ(display.Frame().Pixel(29, 25), 0xFF0000FFu);
  EXPECT_EQ(display.Frame().Pixel(35, 19), 0xFF0000FFu);
  EXPECT_EQ(display.FramesPresented(), 2);
}

TEST(HeadlessDisplay, PresenterShowsChangedFramesAndDumpsThemAsPng) {
  test::HeadlessPlatform p(40, 30);
  test::TempDir dir;
  EXPECT_FALSE(p.Display().DumpPng(dir / "none.png"));  // nothing presented yet
  Form& f = p.MakeForm(Rect{0, 0, 40, 30}, 0x0000FF);  // red
  FillRect(f.Picture(), Rect{10, 5, 1, 1}, ArgbFromColour(0x00FF00));
  f.Refresh();
  p.Loop().RunFor(std::chrono::milliseconds(100));
  const int presented = p.Display().FramesPresented();
  EXPECT_GE(presented, 1);
  p.Loop().RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(p.Display().FramesPresented(), presented);  // nothing changed, nothing presented

  ASSERT_TRUE(p.Display().DumpPng(dir / "frame.png"));
  const std::string png = dir.Read("frame.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  uint32_t w = 0, h = 0;
  const auto rows = DecodeRows(png, w, h);
  ASSERT_EQ(w, 40u);
  ASSERT_EQ(h, 30u);
  ASSERT_FALSE(rows.empty());
  auto rgb = [&](int x, int y) {
    // Pixel (10, 5) starts at 5 * 121 + 1 + 30 = 636. The bytes are taken as they stand, which
    // holds only for rows written without a filter.
    const unsigned char* px = &rows[static_cast<std::size_t>(y) * (w * 3 + 1) + 1 + static_cast<std::size_t>(x) * 3];
    return (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
  };
  EXPECT_EQ(rgb(0, 0), 0xFF0000u);
  EXPECT_EQ(rgb(10, 5), 0x00FF00u);
  EXPECT_FALSE(WritePng(Surface(4, 4), dir / "missing/folder/x.png"));
  EXPECT_FALSE(WritePng(Surface(), dir / "empty.png"));
}

// At rest nothing wakes the loop for the display: no frame timer is due
// while nothing changed, and a change is shown at the next round of the
// loop, however long the rest was.
TEST(HeadlessDisplay, AnUnchangedDesktopLeavesNoFrameTimerDueAndAChangeWakesIt) {
  test::HeadlessPlatform p(40, 30);
  Form& f = p.MakeForm(Rect{0, 0, 40, 30}, 0x0000FF);
  p.Loop().RunFor(std::chrono::milliseconds(100));
  const int presented = p.Display().FramesPresented();
  ASSERT_GE(presented, 1);
  SteadyTime due;
  EXPECT_FALSE(p.Loop().NextTimerDue(due)) << "a timer is due at rest";
  p.Loop().RunFor(std::chrono::seconds(10));
  EXPECT_EQ(p.Display().FramesPresented(), presented);

  FillRect(f.Picture(), Rect{10, 5, 1, 1}, ArgbFromColour(0x00FF00));
  f.Refresh();
  ASSERT_TRUE(p.Loop().NextTimerDue(due));
  // Due already, so a single round of the loop shows the frame without any waiting.
  EXPECT_LE(due, p.Loop().Now());
  p.Loop().DoEvents();
  EXPECT_EQ(p.Display().FramesPresented(), presented + 1);
  EXPECT_EQ(p.FrameRgb(10, 5), 0x00FF00u);
  // Shown, the desktop is at rest again.
  p.Loop().DoEvents();
  EXPECT_FALSE(p.Loop().NextTimerDue(due));
}

TEST(HeadlessDisplay, ModalMessageBoxRunsTimersUntilClosed) {
  test::HeadlessPlatform p(800, 480);
  Form& screen = p.MakeForm(Rect{0, 0, 800, 480}, 0);
  MessageBox box;
  box.SetDesktop(&p.Desktop());
  int ticks = 0;
  Timer t(p.Loop(), 100);
  // Runs while Show is still waiting: the fifth tick presses Enter, which closes the box and lets
  // Show return.
  t.SetOnTimer([&] {
    // The box is up and the screen disabled while it waits.
    if (++ticks == 5) {
      EXPECT_FALSE(screen.Enabled());
      const FormHandle h = p.Desktop().Find("MessageBox", "Dashwright");
      ASSERT_TRUE(h);
      EXPECT_TRUE(p.Desktop().Get(h)->TopMost());
      p.Input().KeyDown(13);
    }
  });
  ::testing::internal::CaptureStderr();
  box.Show("Error: 5, Invalid procedure call", "Dashwright", MessageIcon::Critical);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ticks, 5);
  EXPECT_TRUE(screen.Enabled());
  EXPECT_FALSE(p.Desktop().Find("MessageBox", ""));
}

}  // namespace
}  // namespace dw::platform
