#pragma once
// A failure that escaped a start-up step, as the user is told about it: a
// number for its kind and its description.
#include <exception>
#include <string>

namespace dw {

struct FailureReport {
  int number = 0;
  std::string description;
};

// The numbers by kind: 5 invalid argument, 6 overflow, 7 out of memory,
// 9 index out of range, 53 file system, 91 screen gone, 440 any other
// exception of the system, 1000 anything else.
FailureReport DescribeFailure(std::exception_ptr failure);

// "Error: " & number & ", " & description.
std::string FailureText(const FailureReport& report);

}  // namespace dw
