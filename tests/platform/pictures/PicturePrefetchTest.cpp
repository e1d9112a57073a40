#include "platform/pictures/PicturePrefetch.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureWorkers.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

class PicturePrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) < 2)
      GTEST_SKIP() << "one usable core: nothing is decoded ahead";
  }

  std::string Write(const std::string& name, const std::string& bytes) { return dir.Write(name, bytes); }

  test::TempDir dir;
};

// Two 2 x 1 pictures, one with a half-transparent pixel (premultiplied on load).
const std::vector<uint32_t> kFirst{0xFFFF0000u, 0x800000FFu};
const std::vector<uint32_t> kSecond{0xFF00FF00u, 0xFFFFFFFFu};

TEST_F(PicturePrefetchTest, LoadsTakeTheDecodedPicturesOnceAndInTheirMode) {
  const std::string a = Write("a.png", test::Png(kFirst, 2, 1));
  const std::string b = Write("b.png", test::Png(kSecond, 2, 1));
  const PictureLoad alone = ReadPictureFile(a, PictureMode::Alpha);
  ASSERT_TRUE(alone.Ok());

  PicturePrefetch prefetch({a, b, a}, PictureMode::Alpha);
  EXPECT_EQ(prefetch.Started(), 2u);  // a path named twice decodes once
  prefetch.Finish();
  // Removed after the prefetch began: only a prefetched result can load.
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  EXPECT_EQ(LoadPicture(b, PictureMode::KeyColour).error, PictureError::FileNotFound);  // other mode
  const PictureLoad first = LoadPicture(a, PictureMode::Alpha);
  ASSERT_TRUE(first.Ok());
  for (int x = 0; x < 2; ++x) EXPECT_EQ(first.picture.Pixel(x, 0), alone.picture.Pixel(x, 0)) << x;
  EXPECT_TRUE(LoadPicture(b, PictureMode::Alpha).Ok());
  EXPECT_EQ(LoadPicture(a, PictureMode::Alpha).error, PictureError::FileNotFound);  // taken already
}

TEST_F(PicturePrefetchTest, AFailedDecodeLeavesTheLoadToFindItsOwnError) {
  const std::string bad = Write("bad.png", "\x89PNG\r\n\x1a\nbroken");
  const std::string good = Write("good.png", test::Png(kSecond, 2, 1));
  PicturePrefetch prefetch({bad, good}, PictureMode::Alpha);
  prefetch.Finish();
  // Mended between the prefetch and the load: the load reads the file again.
  Write("bad.png", test::Png(kFirst, 2, 1));
  EXPECT_TRUE(LoadPicture(bad, PictureMode::Alpha).Ok());
}

TEST_F(PicturePrefetchTest, ALoadOutsideAnyPrefetchOrAfterItEndsReadsTheFile) {
  const std::string a = Write("a.png", test::Png(kFirst, 2, 1));
  const std::string b = Write("b.png", test::Png(kSecond, 2, 1));
  {
    PicturePrefetch one({a}, PictureMode::Alpha);
    EXPECT_EQ(one.Started(), 0u);  // a single picture gains nothing
    PicturePrefetch untaken({a, b}, PictureMode::Alpha);
  }  // the untaken decodes are waited for and dropped
  std::filesystem::remove(a);
  EXPECT_EQ(LoadPicture(a, PictureMode::Alpha).error, PictureError::FileNotFound);
}

TEST_F(PicturePrefetchTest, NestedPrefetchesBothHandOver) {
  const std::string a = Write("a.png", test::Png(kFirst, 2, 1));
  const std::string b = Write("b.png", test::Png(kSecond, 2, 1));
  const std::string c = Write("c.png", test::Png(kFirst, 2, 1));
  PicturePrefetch outer({a, b}, PictureMode::Alpha);
  {
    PicturePrefetch inner({b, c}, PictureMode::Alpha);
    EXPECT_EQ(inner.Started(), 1u);  // b is the outer one's to decode
    outer.Finish();
    inner.Finish();
    for (const auto& p : {a, b, c}) std::filesystem::remove(p);
    EXPECT_TRUE(LoadPicture(a, PictureMode::Alpha).Ok());  // from the outer one
    EXPECT_TRUE(LoadPicture(c, PictureMode::Alpha).Ok());
    EXPECT_TRUE(LoadPicture(b, PictureMode::Alpha).Ok());
    EXPECT_FALSE(LoadPicture(b, PictureMode::Alpha).Ok());  // decoded once
  }
  // Taken from the outer one, a picture is decoded again by a later prefetch.
  Write("a.png", test::Png(kFirst, 2, 1));
  Write("b.png", test::Png(kSecond, 2, 1));
  PicturePrefetch later({a, b}, PictureMode::Alpha);
  EXPECT_EQ(later.Started(), 2u);
}

// Every worker held by a job of its own until Release: prefetched pictures
// then wait in the queue.
class BusyWorkers {
 public:
  explicit BusyWorkers(PictureWorkers& workers) {
    for (int k = 0; k < workers.Threads(); ++k)
      workers.Post([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        ++holding_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --holding_;
        changed_.notify_all();
      });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return holding_ == workers.Threads(); });
  }
  // Returns once every worker has let go of this object.
  ~BusyWorkers() {
    Release();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return holding_ == 0; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int holding_ = 0;
  bool released_ = false;
};

// With every worker busy, a load decodes its picture itself instead of
// waiting; a picture nobody asked for is dropped unread when the prefetch
// ends, and the workers go on to later jobs.
TEST_F(PicturePrefetchTest, ALoadDecodesWhatNoWorkerHasBegun) {
  const std::string a = Write("a.png", test::Png(kFirst, 2, 1));
  const std::string b = Write("b.png", test::Png(kSecond, 2, 1));
  BusyWorkers busy(PictureWorkers::Shared());
  {
    PicturePrefetch prefetch({a, b}, PictureMode::Alpha);
    EXPECT_EQ(prefetch.Started(), 2u);
    const PictureLoad first = LoadPicture(a, PictureMode::Alpha);
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.picture.Pixel(0, 0), kFirst[0]);
  }  // b was never begun: dropped, not waited for
  busy.Release();
  PicturePrefetch later({a, b}, PictureMode::Alpha);
  later.Finish();
  std::filesystem::remove(b);
  EXPECT_TRUE(LoadPicture(b, PictureMode::Alpha).Ok());
}

TEST(PictureWorkersTest, RunEveryJobPostedOnTheirOwnThreads) {
  std::mutex mutex;
  std::condition_variable changed;
  int ran = 0;
  bool onCaller = false;
  const auto caller = std::this_thread::get_id();
  PictureWorkers workers(2);
  ASSERT_EQ(workers.Threads(), 2);
  for (int k = 0; k < 50; ++k)
    workers.Post([&] {
      std::lock_guard<std::mutex> lock(mutex);
      ++ran;
      onCaller = onCaller || std::this_thread::get_id() == caller;
      changed.notify_all();
    });
  std::unique_lock<std::mutex> lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return ran == 50; }));
  EXPECT_FALSE(onCaller);
}

}  // namespace
}  // namespace dw::platform
