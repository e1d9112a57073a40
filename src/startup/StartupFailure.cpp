/*
 * Turns a caught exception into a number and a text, and joins the two into one line, such as
 * "Error: 7, Out of memory".
 */
#include "startup/StartupFailure.h"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "shell/ScreenHandle.h"

namespace dw {

FailureReport DescribeFailure(std::exception_ptr failure) {
  try {
    // Rethrowing a null pointer is undefined, so no failure is answered with 0 and an empty text.
    if (failure) std::rethrow_exception(failure);
    return {0, ""};
  } catch (const ScreenGone& e) {
    return {91, e.what()};
  } catch (const std::filesystem::filesystem_error& e) {
    return {53, e.what()};
  } catch (const std::bad_alloc&) {
    return {7, "Out of memory"};
  } catch (const std::invalid_argument& e) {
    return {5, e.what()};
  } catch (const std::out_of_range& e) {
    return {9, e.what()};
  } catch (const std::overflow_error& e) {
    return {6, e.what()};
  } catch (const std::range_error& e) {
    return {6, e.what()};
  } catch (const std::exception& e) {
    // Must follow the specific standard types, which derive from std::exception and would
    // otherwise all end here as 440.
    return {440, e.what()};
  } catch (...) {
    return {1000, "Unknown failure"};
  }
}

std::string FailureText(const FailureReport& report) {
  return "Error: " + std::to_string(report.number) + ", " + report.description;
}

}  // namespace dw
