#pragma once
// A window's region drawn as text: one string per row, '#' inside the
// region and '.' outside, so a test can compare shapes at a glance.
#include <string>
#include <vector>

#include "platform/forms/Form.h"

namespace dw::test {

inline std::vector<std::string> WindowShape(const platform::Form& window) {
  std::vector<std::string> rows;
  for (int y = 0; y < window.Height(); ++y) {
    std::string row;
    for (int x = 0; x < window.Width(); ++x) row += window.InClip(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace dw::test
