#pragma once
// Every test that touches program-wide state derives from AppTest: each case
// starts from a fresh App.
#include <gtest/gtest.h>

#include "shell/App.h"

namespace dw::test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetApp(); }
  void TearDown() override { ResetApp(); }
};

}  // namespace dw::test
