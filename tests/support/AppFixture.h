#pragma once
// Every test that touches program-wide state derives from AppTest: each case
// starts from a fresh App with a headless platform on a fake clock.
#include <gtest/gtest.h>

#include "shell/App.h"
#include "support/HeadlessPlatform.h"

namespace dw::test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetApp();
    app().runtime = &platform.Runtime();
  }
  void TearDown() override { ResetApp(); }

  HeadlessPlatform platform;
};

}  // namespace dw::test
