#pragma once
// What a control asks of its font: family name, size in points and style.
// The drawing layer turns it into glyphs.
#include <string>

namespace dw::platform {

struct FontSpec {
  std::string name = "Arial";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int charset = 0;
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

}  // namespace dw::platform
