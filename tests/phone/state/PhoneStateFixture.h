#pragma once
// A fresh App whose program folder (Legacy mode: settings, data and
// Rozed.ini in one folder) is a scratch folder, with the debug log on and
// empty.
#include <string>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/DebugLogFiles.h"
#include "support/TempDir.h"

namespace dw::test {

class PhoneStateTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    RemoveDebugLog(dir / "debug.txt");
  }
  void TearDown() override {
    CloseDebugLog();
    AppTest::TearDown();
  }

  std::string Log() const { return dir.Read("debug.txt"); }

  TempDir dir;
};

}  // namespace dw::test
