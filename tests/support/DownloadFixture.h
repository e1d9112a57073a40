#pragma once
// A fresh program state for tests that download from a FakeHttpServer: the
// program's loop on the real clock (the server answers in real time), a
// headless display, the program and cache folders in a scratch folder, and
// the debug log on and empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/DebugLogFiles.h"
#include "support/FakeHttpServer.h"
#include "support/TempDir.h"

namespace dw::test {

class DownloadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetApp();
    runtime = std::make_unique<platform::Runtime>(
        std::make_unique<platform::SystemClock>(), std::make_unique<platform::HeadlessDisplay>(64, 64),
        std::make_unique<platform::FakeDisplayModes>(platform::DisplayMode{64, 64, 32, 60}));
    app().runtime = runtime.get();
    app().shell.internettimeout = 15;
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    RemoveDebugLog(dir / "debug.txt");
  }
  void TearDown() override {
    CloseDebugLog();
    ResetApp();
  }

  std::string Log() const { return dir.Read("debug.txt"); }
  // How often part stands in the log.
  int LogLines(const std::string& part) const {
    const std::string log = Log();
    int n = 0;
    for (size_t pos = 0; (pos = log.find(part, pos)) != std::string::npos; pos += part.size()) ++n;
    return n;
  }

  TempDir dir;
  FakeHttpServer server;
  std::unique_ptr<platform::Runtime> runtime;
};

}  // namespace dw::test
