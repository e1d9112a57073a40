#pragma once
// A fresh App whose label families hold three test codes: "a" answers "A",
// "e" nothing and "z" "Z"; "fmt" answers its part's format in brackets and
// "boom" fails.
#include <stdexcept>
#include <string>

#include "shell/App.h"
#include "support/AppFixture.h"
#include "values/LabelFamilies.h"
#include "values/LabelText.h"

namespace dw::test {

class LabelTextTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    LabelFamilies& f = app().values.Labels.Families;
    f.Add(LabelRow::Track, "a", [](const LabelPart&) { return std::string("A"); });
    f.Add(LabelRow::Track, "e", [](const LabelPart&) { return std::string(); });
    f.Add(LabelRow::Track, "z", [](const LabelPart&) { return std::string("Z"); });
    f.Add(LabelRow::Track, "fmt", [](const LabelPart& p) { return "[" + p.format + "]"; });
    f.Add(LabelRow::Track, "boom", [](const LabelPart&) -> std::string { throw std::runtime_error("no device"); });
  }

  static std::string Text(const std::string& code, const std::string& format = "") {
    return GetLabelText(code, format);
  }
};

}  // namespace dw::test
