// The built-in movie player on real libmpv (null sound) drawing into the
// MovieView of a form on a headless desktop with the real clock: what the
// composed frame shows after open, play, place and close; a hidden form;
// odd file names and broken files; refused sizes; nested calls from inside
// the wait for a load; and many opens in a row.
#include <gtest/gtest.h>

#include <mpv/client.h>
#include <mpv/render.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/pixels/DrawingMemory.h"
#include "platform/system/MpvLibrary.h"
#include "playback/video/MovieFixture.h"
#include "playback/video/MovieView.h"
#include "playback/video/MpvMovieHandle.h"
#include "support/DrawingMemoryCap.h"
#include "support/Patience.h"
#include "support/ProcessCounts.h"
#include "support/TextCount.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

using MovieModuleTest = test::MovieFixture;
using test::IsRed;
using test::kFormBlueRgb;

// The first clip goes through a movie's whole life in one form: open, play, place, close. The
// frame is read back at each stage, so a later check depends on the state the earlier calls left.
TEST_F(MovieModuleTest, TheRedClipFillsItsViewFollowsThePlaceAndTurnsBlackOnClose) {
  Open(red_);
  ASSERT_EQ(movie->Error, 0) << Log();
  EXPECT_EQ(movie->Filename, "\"" + red_ + "\"");
  ASSERT_NE(movie->View(), nullptr);
  EXPECT_EQ(movie->View()->Bounds(), (platform::Rect{0, 0, 160, 120})) << "the picture fills its form";

  movie->playMovie();
  EXPECT_EQ(movie->Error, 0);
  ASSERT_TRUE(FrameTurnsRed(80, 60)) << std::hex << FrameRgb(80, 60);
  // mpv leaves each pixel's fourth byte as it comes; the frame is opaque.
  const platform::Surface& frame = static_cast<platform::HeadlessDisplay&>(runtime->GetDisplay()).Frame();
  // The points are the first pixel, the middle and the last pixel of a 160 by 120 picture. The
  // shift by 24 leaves just the fourth byte, which must be 0xFF even at the edges.
  for (auto [x, y] : {std::pair{0, 0}, {80, 60}, {159, 119}}) EXPECT_EQ(frame.Pixel(x, y) >> 24, 0xFFu);

  movie->sizeLocateMovie(10, 10, 80, 60);
  EXPECT_EQ(movie->Error, 0);
  EXPECT_TRUE(FrameTurnsRed(50, 40));
  // The placed picture covers x 10 to 89 and y 10 to 69. The points lie before it, beyond it on
  // both axes, just right of it (95) and just below it (75), so a wrong width or height shows up
  // separately.
  for (auto [x, y] : {std::pair{5, 5}, {120, 100}, {95, 40}, {50, 75}})
    EXPECT_EQ(FrameRgb(x, y), kFormBlueRgb) << "the form shows outside the picture at " << x << "," << y;

  movie->closeMovie();
  EXPECT_EQ(movie->Error, 0);
  EXPECT_EQ(movie->Player(), nullptr) << "the handle is ended";
  // Closing leaves the picture's rectangle in place and blackens it; the form's blue at (5, 5)
  // shows that nothing outside it was painted.
  EXPECT_EQ(FrameRgb(50, 40), 0u) << "black where the picture was";
  EXPECT_EQ(FrameRgb(5, 5), kFormBlueRgb);
  EXPECT_EQ(test::Occurrences(Log(), "MCI "), 0u) << Log();
}

TEST_F(MovieModuleTest, APausedMovieIsDrawnAgainAtItsNewSize) {
  Open(silentRed_);
  ASSERT_EQ(movie->Error, 0) << Log();
  ASSERT_TRUE(FrameTurnsRed(80, 60)) << "the first frame shows before play";
  movie->sizeLocateMovie(100, 70, 40, 30);
  // The colour is read directly, without waiting as FrameTurnsRed does. The new rectangle spans x
  // 100 to 139 and y 70 to 99, so (120, 85) is inside it and the old centre (80, 60) is form
  // again.
  EXPECT_TRUE(IsRed(FrameRgb(120, 85))) << "drawn at once, not at the next frame";
  EXPECT_EQ(FrameRgb(80, 60), kFormBlueRgb);
}

TEST_F(MovieModuleTest, AHiddenFormConsumesFramesUnseenAndShowsThePictureWhenShownAgain) {
  Open(red_);
  movie->playMovie();
  ASSERT_TRUE(FrameTurnsRed(80, 60));
  MpvMovieHandle& player = *movie->Player();
  form->Hide();
  // A mark no frame of the clip holds: any pixel written while hidden wipes it.
  movie->View()->Picture().Fill(0xFF00FF00u);
  // The baselines are read after the form is hidden and the mark is painted, so frames drawn while
  // it was still visible don't count against the test.
  const int64_t drawn = player.FramesDrawn();
  const int64_t skipped = player.FramesSkipped();
  const double position = player.Position();
  // Until the film has played on and its frames were taken (the player's
  // own position and count, however slowly a busy machine runs it).
  EXPECT_TRUE(Until([&] { return player.Position() > position + 0.3 && player.FramesSkipped() > skipped + 5; },
                    test::Patience()));
  // The two halves of the wait's condition are checked again one by one, so a timeout tells
  // whether the film stood still or its frames were not taken.
  EXPECT_GT(player.Position(), position + 0.3) << "the movie goes on";
  EXPECT_GT(player.FramesSkipped(), skipped + 5) << "its frames are taken";
  EXPECT_EQ(player.FramesDrawn(), drawn);
  EXPECT_EQ(movie->View()->Picture().Pixel(80, 60), 0xFF00FF00u) << "no pixel written";

  form->Show();
  EXPECT_TRUE(FrameTurnsRed(80, 60));
}

TEST_F(MovieModuleTest, APausedMovieHiddenAndShownAgainIsDrawnAgain) {
  Open(silentRed_);
  ASSERT_TRUE(FrameTurnsRed(80, 60));
  form->Hide();
  movie->sizeLocateMovie(0, 0, 100, 100);  // a black picture of the new size while hidden
  // The loop runs while the form is still hidden, so work left over from the resize is done before
  // Show and can't be mistaken for the redraw that Show must cause.
  runtime->Loop().RunFor(100ms);
  form->Show();
  EXPECT_TRUE(FrameTurnsRed(50, 50)) << "no new frame comes while paused: the current one is drawn";
}

TEST_F(MovieModuleTest, ANameWithQuotesSeparatorsBlanksNewlinesOrLettersBeyondAsciiOpensAndPlays) {
  // Each name is a copy of the same good clip, so a failure can come from the name alone. For
  // a"b.mp4 the expected Filename holds three quotes: the outer pair plus the inner one, neither
  // doubled nor escaped.
  for (const std::string name : {"a\"b.mp4", "one;two.mp4", "with blank.mp4", "line\nbreak.mp4",
                                 "Ärger über Öl — клип.mp4", "--start=2.mp4"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    std::filesystem::copy_file(silentRed_, path);
    Open(path);
    EXPECT_EQ(movie->Error, 0) << Log();
    EXPECT_EQ(movie->Filename, "\"" + path + "\"");
    movie->playMovie();
    EXPECT_EQ(movie->Error, 0);
    EXPECT_TRUE(FrameTurnsRed(80, 60));
    movie->closeMovie();
  }
  EXPECT_EQ(test::Occurrences(Log(), "MCI "), 0u) << Log();
}

TEST_F(MovieModuleTest, AFileThatCannotBePlayedGivesAnErrorAndOneLineAndTheNextOpenWorks) {
  const std::string truncated = test::TruncatedClip(red_, dir / "cut.mp4");
  ASSERT_FALSE(truncated.empty());
  const std::string text = dir.Write("notes.avi", "these are not moving pictures\n");
  for (const std::string& path : {dir / "missing.mp4", text, truncated, std::string()}) {
    SCOPED_TRACE(path);
    // Counted afresh for each path, so every failed open must add exactly one line, whatever the
    // earlier ones logged.
    const size_t before = test::Occurrences(Log(), "MCI Open Error: ");
    Open(path);
    EXPECT_NE(movie->Error, 0);
    EXPECT_EQ(test::Occurrences(Log(), "MCI Open Error: "), before + 1) << Log();
    // The logged number must be the one in Error. This is compared before playMovie, which sets
    // Error again.
    EXPECT_NE(Log().find("MCI Open Error: " + std::to_string(movie->Error)), std::string::npos);
    movie->playMovie();
    EXPECT_NE(movie->Error, 0) << "nothing to play";
  }
  EXPECT_EQ(FrameRgb(80, 60), 0u) << "the picture stays black";
  Open(silentRed_);
  EXPECT_EQ(movie->Error, 0);
  movie->playMovie();
  EXPECT_TRUE(FrameTurnsRed(80, 60));
}

TEST_F(MovieModuleTest, OpeningIntoAFormThatIsGoneFailsWithTheOpenLine) {
  // The handle is taken while the form still exists. After the unload it is a number that once was
  // valid, a different case from 0 and -7, which are tried beside it.
  const long long gone = Hwnd();
  runtime->GetDesktop().Unload(form->Handle());
  runtime->Loop().DoEvents();
  for (long long hwnd : {gone, 0LL, -7LL}) {
    movie->Filename = silentRed_;
    movie->openMovieWindow(hwnd, "child");
    EXPECT_NE(movie->Error, 0) << hwnd;
  }
  EXPECT_EQ(test::Occurrences(Log(), "MCI Open Error: "), 3u) << Log();
  // With no movie open, sizing fails under its own Size line and adds nothing to the three Open
  // lines counted above.
  movie->sizeLocateMovie(0, 0, 10, 10);
  EXPECT_NE(movie->Error, 0);
  EXPECT_EQ(test::Occurrences(Log(), "MCI Size Error: "), 1u);
}

TEST_F(MovieModuleTest, PlayWithNothingOpenGivesThePlayLine) {
  movie->playMovie();
  EXPECT_NE(movie->Error, 0);
  EXPECT_EQ(test::Occurrences(Log(), "MCI Play Error: " + std::to_string(movie->Error)), 1u) << Log();
}

TEST_F(MovieModuleTest, ASizeThatCannotBeDrawnIsRefusedAndTheOldPictureKept) {
  Open(silentRed_);
  ASSERT_TRUE(FrameTurnsRed(80, 60));
  movie->sizeLocateMovie(10, 10, 80, 60);
  ASSERT_EQ(movie->Error, 0);
  ASSERT_TRUE(FrameTurnsRed(50, 40));
  struct Case {
    const char* what;
    long w, h;
  };
  // Each case breaks one rule. 8193 by 2 is tiny in area, so it is the side that must be refused.
  // 1L << 40 would become 0 if cut to 32 bits, so it has to be checked while still a long.
  const Case cases[] = {{"huge", 100000, 100000}, {"negative width", -5, 10}, {"zero height", 10, 0},
                        {"one side past the limit", 8193, 2},  {"past the long range", 1L << 40, 1L << 40}};
  // Taken with the 80 by 60 picture in place, so an unchanged figure means the old picture was
  // kept and no new one was made beside it.
  const size_t inUse = platform::DrawingMemoryInUse();
  size_t lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    movie->sizeLocateMovie(0, 0, c.w, c.h);
    EXPECT_NE(movie->Error, 0);
    EXPECT_EQ(test::Occurrences(Log(), "MCI Size Error: "), ++lines);
    EXPECT_EQ(movie->View()->Bounds(), (platform::Rect{10, 10, 80, 60}));
    EXPECT_EQ(platform::DrawingMemoryInUse(), inUse) << "nothing allocated";
    EXPECT_TRUE(IsRed(FrameRgb(50, 40)));
  }
  {
    // A size the limits allow but the drawing memory cannot take.
    test::ScopedDrawingMemoryCap cap(100 * 100 * 4);
    // At four bytes a pixel this needs 16,000,000 bytes against a cap of 40,000. Both sides are
    // below 8192, so the refusal comes from the allocation and must still leave the old bounds and
    // picture.
    movie->sizeLocateMovie(0, 0, 2000, 2000);
    EXPECT_NE(movie->Error, 0);
    EXPECT_EQ(test::Occurrences(Log(), "MCI Size Error: "), ++lines);
    EXPECT_EQ(movie->View()->Bounds(), (platform::Rect{10, 10, 80, 60}));
  }
  EXPECT_TRUE(IsRed(FrameRgb(50, 40)));
  movie->sizeLocateMovie(0, 0, 8192, 1);
  EXPECT_EQ(movie->Error, 0) << "the limit itself is a size";
}

TEST_F(MovieModuleTest, AVideoOutputNamedInTheSharedMpvConfIsNotUsed) {
  dir.Write("mpv.conf", "ao=null\nvo=x11\nkeepaspect=yes\n");
  Open(red_);
  ASSERT_EQ(movie->Error, 0) << Log();
  movie->playMovie();
  EXPECT_TRUE(FrameTurnsRed(80, 60)) << "the picture comes to our frame";
  // 160 by 40 is far wider than the clip's form. If keepaspect=yes from the file held, a 4:3
  // picture 40 high would be about 53 wide and centred, and x = 5 would lie in a bar beside it.
  movie->sizeLocateMovie(0, 0, 160, 40);
  EXPECT_TRUE(FrameTurnsRed(5, 20)) << "and fills its rectangle, however wide";
}

TEST_F(MovieModuleTest, CallsFromInsideTheWaitForALoadDoNotDisturbIt) {
  const std::string other = dir / "other.mp4";
  std::filesystem::copy_file(silentRed_, other);
  // Posted before Open, the call runs when the open's own wait turns the loop, which puts it in
  // the middle of the first load. The file is a good copy, so it can be refused for its timing
  // alone.
  runtime->Loop().Post([&] {
    movie->Filename = other;
    movie->openMovieWindow(Hwnd(), "child");
  });
  Open(silentRed_);
  // The refused inner call logs its error, yet Error must end as the outer open's result, 0.
  EXPECT_EQ(movie->Error, 0) << "the first open finished";
  EXPECT_EQ(test::Occurrences(Log(), "MCI Open Error: "), 1u) << "the nested open was refused";
  ASSERT_NE(movie->Player(), nullptr);

  // Here the close arrives during the wait. It must not pull the handle away from the load in
  // progress, but it must not be lost either: once Open returns, the player is gone and the
  // picture black.
  runtime->Loop().Post([&] { movie->closeMovie(); });
  Open(silentRed_);
  EXPECT_EQ(movie->Player(), nullptr) << "a close asked for during the wait happens after it";
  EXPECT_EQ(FrameRgb(80, 60), 0u);
}

TEST_F(MovieModuleTest, WhilePlayingTheLoopSpendsLittleTimeRendering) {
  const std::string wide = test::WideTestClip(dir / "wide.mp4");
  ASSERT_FALSE(wide.empty());
  form->SetBounds(0, 0, 320, 240);
  Open(wide);
  ASSERT_EQ(movie->Error, 0);
  movie->sizeLocateMovie(0, 0, 320, 240);
  movie->playMovie();
  MpvMovieHandle& player = *movie->Player();
  // Waiting for a first drawn frame keeps the cost of starting up out of the render time measured
  // below.
  ASSERT_TRUE(Until([&] { return player.FramesDrawn() > 0; }, test::Patience()));
  const auto rendering = player.RenderTime();
  const int64_t drawn = player.FramesDrawn();
  // A second of the film, by its own position.
  const double position = player.Position();
  ASSERT_TRUE(Until([&] { return player.Position() >= position + 1.0; }, test::Patience()));
  EXPECT_GT(player.FramesDrawn(), drawn + 12) << "about 25 frames a second are drawn";
  // 300 ms for about 25 frames allows some 12 ms a frame. The span is a second of film, not of the
  // clock, so a slow machine does not change how many frames are due.
  EXPECT_LT(player.RenderTime() - rendering, 300ms);
}

TEST_F(MovieModuleTest, WithThePictureOffNoFrameIsDrawnAndTheSoundPlaysOnAndWithItOnFramesComeAgain) {
  Open(Wide());
  ASSERT_EQ(movie->Error, 0) << Log();
  movie->playMovie();
  MpvMovieHandle& player = *movie->Player();
  ASSERT_TRUE(Until([&] { return player.FramesDrawn() > 2; }, test::Patience()));
  movie->setVideoOff();
  EXPECT_EQ(movie->Error, 0);
  // A frame already on its way may still land: the film plays on for a
  // fifth of a second (its own position) before the count is taken.
  const long off = movie->getPositionInMS();
  ASSERT_TRUE(Until([&] { return movie->getPositionInMS() > off + 200; }, test::Patience()));
  const int64_t drawn = player.FramesDrawn();
  // A mark no frame of the clip holds: any frame drawn wipes it.
  movie->View()->Picture().Fill(0xFF00FF00u);
  const long position = movie->getPositionInMS();
  // Over the next 0.6 s of the film.
  EXPECT_TRUE(Until([&] { return movie->getPositionInMS() > position + 600; }, test::Patience()));
  // The count and the mark back each other up: one would show a frame that was counted, the other
  // pixels written without being counted.
  EXPECT_EQ(player.FramesDrawn(), drawn);
  EXPECT_EQ(movie->View()->Picture().Pixel(80, 60), 0xFF00FF00u) << "no pixel written";
  EXPECT_GT(movie->getPositionInMS(), position + 300) << "the movie goes on";
  EXPECT_EQ(movie->getStatus(), "Playing");

  movie->setVideoOn();
  EXPECT_EQ(movie->Error, 0);
  // The count must pass the value from before the picture was off, so frames drawn earlier can't
  // satisfy it. The mark checked next must then be gone.
  EXPECT_TRUE(Until([&] { return player.FramesDrawn() > drawn + 5; }, test::Patience())) << "frames again";
  EXPECT_NE(movie->View()->Picture().Pixel(80, 60), 0xFF00FF00u);
}

TEST_F(MovieModuleTest, ThePictureSizeIsTheSizeShownWithThePixelsAspectApplied) {
  const std::string clip = test::WidePixelClip(dir / "wide-pixels.mp4");
  ASSERT_FALSE(clip.empty());
  Open(clip);
  ASSERT_EQ(movie->Error, 0) << Log();
  // Width and Height are filled by this call, so it has to come before they are read.
  movie->GetSize();
  EXPECT_EQ(movie->Width, 480);
  EXPECT_EQ(movie->Height, 240);
}

// Stand-ins for the library at the platform's edge: the real core functions,
// the render group missing, or a renderer that refuses to be made.
const platform::MpvLibrary* LibraryWithoutRenderGroup() {
  // Built once, on the first call, and kept for the rest of the run, so the returned pointer stays
  // valid. The real library must be loaded by then, since its table is dereferenced.
  static platform::MpvLibrary lib = [] {
    // A copy by value: clearing pointers in it leaves the real table, which other players use, as
    // it was.
    platform::MpvLibrary l = *platform::Mpv();
    l.render_context_create = nullptr;
    l.render_context_set_update_callback = nullptr;
    l.render_context_update = nullptr;
    l.render_context_render = nullptr;
    l.render_context_free = nullptr;
    // The test looks for this text in the log, to see that the warning passes on the library's own
    // reason.
    l.renderError = "libmpv lacks mpv_render_context_create";
    return l;
  }();
  return &lib;
}
// Fails without touching the out pointer, so the caller gets an error code and no context to free.
int RefuseRenderer(mpv_render_context**, mpv_handle*, mpv_render_param*) { return MPV_ERROR_NOT_IMPLEMENTED; }
const platform::MpvLibrary* LibraryWithoutSoftwareRenderer() {
  static platform::MpvLibrary lib = [] {
    platform::MpvLibrary l = *platform::Mpv();
    // Just the create function is replaced; the other render pointers stay real. The failure
    // therefore comes when a renderer is made, not when the library is looked over.
    l.render_context_create = RefuseRenderer;
    return l;
  }();
  return &lib;
}

TEST_F(MovieModuleTest, WithoutTheRendererTheMoviePlayerWarnsOnceAndItsFormStaysBlack) {
  ASSERT_NE(platform::Mpv(), nullptr);
  ASSERT_TRUE(platform::Mpv()->HasRender()) << "the installed library draws";
  for (auto library : {&LibraryWithoutRenderGroup, &LibraryWithoutSoftwareRenderer}) {
    // Counted per library, as each gets a new MpvMovie. Three opens on one object must add a
    // single warning, while every open and play still sets Error.
    const size_t warnings = test::Occurrences(Log(), "WARNING! ");
    MpvMovie stranded(runtime->Loop(), runtime->GetDesktop(), library);
    for (int i = 0; i < 3; ++i) {
      stranded.Filename = silentRed_;
      stranded.openMovieWindow(Hwnd(), "child");
      EXPECT_NE(stranded.Error, 0);
      EXPECT_EQ(stranded.Player(), nullptr);
      stranded.playMovie();
      EXPECT_NE(stranded.Error, 0);
    }
    EXPECT_EQ(test::Occurrences(Log(), "WARNING! "), warnings + 1) << Log();
    runtime->Loop().RunFor(100ms);
    EXPECT_EQ(FrameRgb(80, 60), 0u) << "a black picture";
  }
  EXPECT_NE(Log().find("lacks mpv_render_context_create"), std::string::npos) << "the warning says why";
  EXPECT_TRUE(platform::Mpv()->HasRender()) << "the library the music plays on is untouched";
}

using test::OpenDescriptorCount;
using test::ThreadIds;
using test::ThreadsBornSince;

TEST_F(MovieModuleTest, FiftyOpensAndClosesLeaveNoThreadOrDescriptorBehind) {
  // The first open maps the library (and its loader's threads, if any).
  Open(silentRed_);
  movie->closeMovie();
  runtime->Loop().RunFor(50ms);
  // The set of ids is kept rather than a count, so a new thread can't hide behind an old one that
  // ended meanwhile.
  const std::set<std::string> threads = ThreadIds();
  const size_t fds = OpenDescriptorCount();
  const size_t inUse = platform::DrawingMemoryInUse();
  for (int i = 0; i < 50; ++i) {
    Open(silentRed_);
    ASSERT_EQ(movie->Error, 0) << i;
    movie->playMovie();
    // Rounds 0, 10, 20, 30 and 40 wait for a picture; the others close right after play, which
    // also covers ending a handle that may not have drawn yet.
    if (i % 10 == 0) {
      EXPECT_TRUE(FrameTurnsRed(80, 60)) << i;
    }
    movie->closeMovie();
  }
  // mpv's threads end a moment after their handle: a busy machine may take
  // longer than an idle one.
  for (int waited = 0; ThreadsBornSince(threads) > 0 && waited < 40; ++waited) runtime->Loop().RunFor(50ms);
  EXPECT_EQ(ThreadsBornSince(threads), 0u);
  EXPECT_EQ(OpenDescriptorCount(), fds);
  EXPECT_EQ(platform::DrawingMemoryInUse(), inUse);
}

}  // namespace
}  // namespace dw
