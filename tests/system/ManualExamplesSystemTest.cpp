// The manual's dwsend examples run as printed: every `build/dwsend` line of
// the code blocks of docs/commands.md, in the manual's order, against the
// real program on the shipped skin (headless, the test's mixer device as its
// sound card). The lines under an example in its block are what it prints
// (a run of digits there stands for any number: a time, a count); an example
// without such lines prints nothing. Every example ends with exit status 0
// and leaves no error, warning or "Command not executed" line in debug.txt;
// `--close` ends the program, which is started again for the examples after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/AlsaTestDevice.h"
#include "support/ChildState.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

struct ManualExample {
  int line = 0;                      // in the manual, from 1
  std::string text;                  // as printed, without its comment
  std::vector<std::string> args;     // dwsend's arguments
  std::vector<std::string> printed;  // the lines the manual shows it printing
};

// The words of a shell line as sh splits them: blanks apart, '...' and
// "..." quoting (no escapes inside single quotes), a backslash escaping
// one character elsewhere. False for an unterminated quote.
bool ShellWords(const std::string& line, std::vector<std::string>& words) {
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\'' || c == '"') {
      const size_t end = line.find(c, i + 1);
      if (end == std::string::npos) return false;
      word += line.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return true;
}

// The line without a trailing "# comment" (a "#" inside quotes stays).
std::string WithoutComment(const std::string& line) {
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '#' && (i == 0 || line[i - 1] == ' ')) {
      std::string out = line.substr(0, i);
      while (!out.empty() && out.back() == ' ') out.pop_back();
      return out;
    }
  }
  return line;
}

// The dwsend examples of a Markdown page: in its indented code blocks (four
// spaces), each "build/dwsend" line and the lines under it up to the next
// command or the block's end.
std::vector<ManualExample> ExamplesOf(const std::string& page) {
  std::vector<ManualExample> examples;
  std::istringstream in(page);
  std::string line;
  bool inExample = false;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.starts_with("    ") || line.find_first_not_of(' ') == std::string::npos) {
      inExample = false;
      continue;
    }
    const std::string code = line.substr(4);
    if (code.starts_with("build/")) {
      inExample = code.starts_with("build/dwsend ");
      if (!inExample) continue;
      ManualExample e;
      e.line = n;
      e.text = WithoutComment(code);
      std::vector<std::string> words;
      if (!ShellWords(e.text, words)) ADD_FAILURE() << "line " << n << ": an unterminated quote";
      e.args.assign(words.begin() + (words.empty() ? 0 : 1), words.end());
      examples.push_back(e);
    } else if (inExample) {
      examples.back().printed.push_back(code);
    }
  }
  return examples;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Whether got is what the manual prints: the same lines, a run of digits in
// the manual standing for any run of digits.
bool AsPrinted(const std::vector<std::string>& printed, const std::vector<std::string>& got) {
  if (printed.size() != got.size()) return false;
  for (size_t i = 0; i < printed.size(); ++i) {
    std::string pattern;
    for (size_t j = 0; j < printed[i].size();) {
      if (std::isdigit(static_cast<unsigned char>(printed[i][j]))) {
        pattern += "[0-9]+";
        while (j < printed[i].size() && std::isdigit(static_cast<unsigned char>(printed[i][j]))) ++j;
        continue;
      }
      if (std::string("\\^$.|?*+()[]{}").find(printed[i][j]) != std::string::npos) pattern += '\\';
      pattern += printed[i][j++];
    }
    if (!std::regex_match(got[i], std::regex(pattern))) return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out.empty() ? "  (nothing)\n" : out;
}

// The log lines that say something went wrong.
bool SaysSomethingWentWrong(const std::string& line) {
  return line.starts_with("ERROR") || line.find("WARNING!") != std::string::npos ||
         line.starts_with("Command not executed");
}

class ManualExamplesSystemTest : public ::testing::Test {
 protected:
  void Start() {
    ProgramLauncher::Options options;
    options.skin.clear();
    options.env = {std::string("ALSA_CONFIG_PATH=") + std::getenv("ALSA_CONFIG_PATH")};
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }

  // Waits until the commands queued before now have run: a mark queued
  // behind them is run.
  bool Settled(int mark) {
    const std::string command = "setvar;manualexample;" + std::to_string(mark);
    // A screen's first load takes a while on a loaded machine.
    return p.Send({"--sdk", "Execute", command}) == 0 && p.WaitForLog("Executing: " + command, Patience());
  }

  AlsaTestDevice mixer;
  ProgramLauncher p;
};

TEST_F(ManualExamplesSystemTest, EveryDwsendExampleOfTheCommandsPageRunsAsPrinted) {
  std::ifstream page(std::string(DW_SOURCE_DIR) + "/docs/commands.md");
  const std::vector<ManualExample> examples =
      ExamplesOf(std::string(std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()));
  ASSERT_GE(examples.size(), 10u) << "the examples of docs/commands.md were not found";

  PrepareShippedSkin(p, {.tones = false, .ini = "mixerdevice=dwtest\r\n"});
  ASSERT_NO_FATAL_FAILURE(Start());
  for (size_t i = 0; i < examples.size(); ++i) {
    const ManualExample& e = examples[i];
    SCOPED_TRACE("docs/commands.md:" + std::to_string(e.line) + ": " + e.text);
    if (p.Ended()) ASSERT_NO_FATAL_FAILURE(Start());
    const size_t logged = p.Log().size();
    std::string out;
    EXPECT_EQ(p.Send(e.args, &out), 0) << p.dir.Read("dwsend.err");
    const std::vector<std::string> got = Lines(out);
    EXPECT_TRUE(AsPrinted(e.printed, got)) << "the manual prints\n" << Joined(e.printed) << "it printed\n"
                                           << Joined(got);
    const bool closes = std::find(e.args.begin(), e.args.end(), "--close") != e.args.end();
    if (closes) {
      EXPECT_EQ(p.WaitForExit(std::chrono::seconds(20)), 0) << "--close did not end the program";
    } else {
      EXPECT_TRUE(Settled(static_cast<int>(i))) << p.LogText();
    }
    const std::vector<std::string> log = p.Log();
    for (size_t l = logged; l < log.size(); ++l) EXPECT_FALSE(SaysSomethingWentWrong(log[l])) << log[l];
  }
  if (!p.Ended()) EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
