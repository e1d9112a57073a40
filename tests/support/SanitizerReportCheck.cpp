// A system test fails when the program it started left a sanitizer report:
// in the sanitizer build a leak found at the program's end, a memory fault
// or undefined behaviour fails the test that met it, whatever the test
// itself checks of the program's exit status (a test that asks only for
// the program's answers would let a leak pass otherwise).
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

const bool kSanitizerReportsFail = [] {
  ProgramLauncher::SanitizerReportHook() = [](const std::string& report) {
    ADD_FAILURE() << "the program left a sanitizer report:\n" << report;
  };
  return true;
}();

}  // namespace
}  // namespace dw::test
