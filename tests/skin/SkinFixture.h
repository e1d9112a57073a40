#pragma once
// A fresh App with one new screen (800 x 480 design and shown size), a
// skin folder that the test fills, and the debug log switched on in a
// folder of its own so that a test can read the lines written.
#include <string>
#include <vector>

#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/TempDir.h"

namespace dw::test {

class SkinTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    logDir.Write("dw.ini", "");
    InitFileManager(logDir.Path(), logDir.Path());
    app().shell.debugmode = true;
    app().shell.skinpath = skin.Path();
  }

  // The texts of the log lines written so far, without their time stamps.
  std::vector<std::string> Log() const {
    std::vector<std::string> texts;
    for (const std::string& line : text::SplitLines(logDir.Read("debug.txt"))) {
      const size_t at = line.find(": ");
      texts.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    return texts;
  }
  // The log lines that begin with prefix.
  std::vector<std::string> LogStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& l : Log())
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    return found;
  }

  TempDir skin;
  TempDir logDir;
};

}  // namespace dw::test
