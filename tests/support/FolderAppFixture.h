#pragma once
// A fresh App whose program, data and config folders are one scratch
// folder, with the debug log on: for tests that read files the system finds
// through its folders and check the lines it logs.
#include <string>
#include <string_view>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/DebugLogTexts.h"
#include "support/TempDir.h"

namespace dw::test {

class FolderAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  void TearDown() override {
    CloseDebugLog();
    AppTest::TearDown();
  }
  // The debug log's texts that start with prefix, without their stamps.
  std::vector<std::string> Log(std::string_view prefix) const {
    return TextsStarting(DebugLogTexts(dir.Read("debug.txt")), prefix);
  }

  TempDir dir;
};

}  // namespace dw::test
