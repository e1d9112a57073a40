/*
 * Checks ParseColour against tables of accepted and rejected texts, comparing both the recognised
 * form and the value.
 */
#include "shell/Colour.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(ParseColour, ThreeFormsAndTheirValues) {
  struct Case { const char* text; ColourForm form; uint32_t value; };
  // In the Fields form the first number lands in the lowest byte: 255,0,128 gives 0xFF, then 0x00,
  // then 0x80 on top, so 0x8000FF. The two hex forms keep their digits in the order written.
  const Case cases[] = {
      {"255,0,128", ColourForm::Fields, 0x8000FF},
      {" 0, 0 ,255", ColourForm::Fields, 0xFF0000},
      {"&HFF00FF", ColourForm::Hex, 0xFF00FF},
      {"&h0000ff", ColourForm::Hex, 0x0000FF},
      {"RGB123456", ColourForm::Rgb, 0x123456},
      {"rgbFFFFFF", ColourForm::Rgb, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    auto r = ParseColour(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->form, c.form) << c.text;
    EXPECT_EQ(r->value, c.value) << c.text;
  }
}

TEST(ParseColour, AnyFailingPartFailsTheWhole) {
  for (const char* bad : {"12,abc,0", "RGBzz0000", "RGB12345", "1,2", "1,2,3,4", "256,0,0", "-1,0,0", "",
                          "&H", "&H1000000", "&Hxyz"})
    EXPECT_FALSE(ParseColour(bad)) << '"' << bad << '"';
}

}  // namespace
}  // namespace dw
