#pragma once
// The real program with the fake login manager as its system bus: the
// private bus and the fake are started first, then the program, which is
// ready once it holds both its delays (shutdown, then sleep).
//
//   ASSERT_TRUE(StartWithLogind(program, logind, options));
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/FakeLogind.h"
#include "support/ProgramLauncher.h"

namespace dw::test {

inline ::testing::AssertionResult StartWithLogind(ProgramLauncher& program, FakeLogind& logind,
                                                   ProgramLauncher::Options options = {}) {
  std::filesystem::create_directories(program.File("logind"));
  if (!logind.Start()) return ::testing::AssertionFailure() << program.dir.Read("logind/dbus-daemon.err");
  options.env.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + logind.Address());
  if (!program.Start(options)) return ::testing::AssertionFailure() << "the program did not start";
  if (!logind.WaitForLog("Inhibit what=sleep who=Dashwright"))
    return ::testing::AssertionFailure() << "no sleep delay taken:\n" << logind.Log();
  return ::testing::AssertionSuccess();
}

// How often the debug log holds exactly this text.
inline size_t CountLogLines(const ProgramLauncher& program, const std::string& line) {
  const std::vector<std::string> log = program.Log();
  return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

}  // namespace dw::test
