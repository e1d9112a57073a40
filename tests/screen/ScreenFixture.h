/*
 * Gives screen tests one screen to work on, and lets a failed comparison of item records print
 * their fields instead of raw bytes. GoogleTest finds a PrintTo overload by argument-dependent
 * lookup, so these stand in dw and not in dw::test. Setup runs in order: the application first,
 * then the screen, then its sizes. A derived fixture that overrides SetUp must call this one
 * before it touches screen().
 */
#pragma once
// A fresh App with a headless platform and one new screen, designed and
// shown at 800 x 480 unless a test says otherwise.
#include <ostream>

#include "screen/ItemRecords.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "support/AppFixture.h"

namespace dw {

inline void PrintTo(const ButtonItem& b, std::ostream* os) {
  *os << "{Id \"" << b.Id << "\", " << b.Left << "," << b.Top << "," << b.Width << "," << b.Height << ", Command "
      << b.Command << ", SecondText " << b.SecondText << ", keys " << b.KeyNumber << "/" << b.NormalChar << "/"
      << b.ShiftedChar << "}";
}
inline void PrintTo(const LabelItem& l, std::ostream* os) {
  *os << "{Id \"" << l.Id << "\", " << l.Left << "," << l.Top << "," << l.Width << "," << l.Height << ", Colour "
      << l.Colour << ", FontSize " << l.FontSize << ", FontName " << l.FontName << ", Code " << l.Code << ", Mode "
      << l.Mode << "}";
}
inline void PrintTo(const SliderItem& s, std::ostream* os) {
  *os << "{" << s.Left << "," << s.Top << "," << s.Width << "," << s.Height << ", Vertical " << s.Vertical
      << ", Style " << s.Style << ", ThumbSize " << s.ThumbSize << ", Code " << s.Code << ", Extra " << s.Extra
      << ", LastValue " << s.LastValue << "}";
}
inline void PrintTo(const IndicatorItem& i, std::ostream* os) {
  *os << "{" << i.Left << "," << i.Top << "," << i.Width << "," << i.Height << ", Code " << i.Code
      << ", KeepAspect " << i.KeepAspect << ", Fade " << i.Fade << "}";
}

namespace test {

class ScreenTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    handle = NewScreen();
    Size(800, 480, 800, 480);
  }

  // Dereferences the handle that SetUp fills, so a derived fixture must not call it from its
  // constructor or a member initializer.
  SkinForm& screen() { return *handle; }
  // Design size, then shown size.
  void Size(int32_t ow, int32_t oh, int32_t w, int32_t h) {
    screen().OW = ow;
    screen().OH = oh;
    screen().W = w;
    screen().H = h;
  }

  ScreenHandle handle;
};

}  // namespace test
}  // namespace dw
