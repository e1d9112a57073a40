#include "platform/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/Picture.h"
#include "platform/PicturePrefetch.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

TEST(WorkerThreads, JobsRunOnTheSetsThreadsAndTheQueueDrainsBeforeItEnds) {
  std::atomic<int> ran{0};
  std::promise<std::thread::id> where;
  {
    WorkerThreads workers(2);
    ASSERT_EQ(workers.Count(), 2);
    EXPECT_EQ(WorkerThreads::Shared(), &workers);
    {
      WorkerThreads second(1);  // a later set is not the shared one
      EXPECT_EQ(WorkerThreads::Shared(), &workers);
    }
    ASSERT_TRUE(workers.Post([&] { where.set_value(std::this_thread::get_id()); }));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(workers.Post([&] { ++ran; }));
  }  // ending runs what is still queued
  EXPECT_EQ(ran.load(), 100);
  EXPECT_NE(where.get_future().get(), std::this_thread::get_id());
  EXPECT_EQ(WorkerThreads::Shared(), nullptr);
}

TEST(WorkerThreads, APrefetchDecodesOnTheSharedSet) {
  if (SharedWorkerCount() < 2) GTEST_SKIP();
  test::TempDir dir;
  const std::string a = dir.Write("a.png", test::Png({0xFFFF0000u}, 1, 1));
  const std::string b = dir.Write("b.png", test::Png({0xFF00FF00u}, 1, 1));

  WorkerThreads workers(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The one thread is busy: the decodes wait in its queue, not on threads
  // of their own, so they read the file as it is once the thread is free.
  ASSERT_TRUE(workers.Post([released] { released.wait(); }));
  PicturePrefetch prefetch({a, b}, PictureMode::Alpha);
  EXPECT_EQ(prefetch.Started(), 2u);
  dir.Write("a.png", test::Png({0xFF0000FFu}, 1, 1));
  release.set_value();
  prefetch.Finish();
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  const PictureLoad first = LoadPicture(a, PictureMode::Alpha);
  ASSERT_TRUE(first.Ok());
  EXPECT_EQ(first.picture.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_TRUE(LoadPicture(b, PictureMode::Alpha).Ok());
}

}  // namespace
}  // namespace dw::platform
