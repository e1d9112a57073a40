// The real program starts its player through the object factory and logs
// its name and version once, whatever locale the environment names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PlayerStartup, OneNameAndVersionLineUnderEveryLocale) {
  // No locale at all, then the ones a user's session may name.
  const std::vector<std::vector<std::string>> environments = {
      {"LANG"}, {"LANG=de_DE.UTF-8"}, {"LANG", "LC_ALL=C.UTF-8"}, {"LANG=de_DE.UTF-8", "LC_NUMERIC=C.UTF-8"}};
  for (const auto& extra : environments) {
    SCOPED_TRACE(extra.back());
    test::ProgramLauncher program;
    test::ProgramLauncher::Options options;
    options.layout = test::ProgramLauncher::Layout::Home;
    options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
    options.busInput = false;
    options.env = extra;
    options.env.push_back("DW_DUMP_FRAME=" + program.File("frame.png"));
    ASSERT_EQ(program.Run(options), 0);
    const std::string log = program.LogText();
    EXPECT_EQ(Count(log, "PLAYER: mpv Version: mpv "), 1u) << log;
  }
}

}  // namespace
}  // namespace dw
