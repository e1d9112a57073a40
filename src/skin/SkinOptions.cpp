/*
 * Applies the "/" lines of a skin file through a table that pairs each option's opening text with
 * a small function. ApplySkinOption finds the row and hands it the rest of the line; the functions
 * then change the screen being loaded, the program-wide keep-loaded list or, for defines, the skin
 * text still being read. An effect or switch value that cannot be read leaves its setting as it
 * was.
 */
#include "skin/SkinOptions.h"

#include <string_view>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/SkinFolderSettings.h"
#include "skin/SkinText.h"

namespace dw {

namespace {

bool DecimalComma() { return app().shell.DecimalComma; }

// The whole value as a number (blanks around it allowed), rounded; nothing
// when it is not a number or does not fit.
std::optional<int16_t> Whole16(std::string_view value) {
  auto v = num::StrictNumber(value, DecimalComma());
  return v ? num::ToInt16(*v) : std::nullopt;
}

void KeepLoaded(const SkinSource& source) {
  ShellState& shell = app().shell;
  // A screen loaded again is not listed twice, but the limit is applied either way.
  if (!ListHolds(shell.keeploaded, source.file)) shell.keeploaded.push_back(source.file);
  ApplyKeepLoadedLimit();
}

void TransTime(SkinForm& screen, std::string_view value) {
  // Anything under 0.2 is raised to it, so "/TRANSTIME=0.05" stores 0.2. Past this test the whole
  // value must be a number: "2 sec" leaves TransTime unchanged.
  if (num::LeadingNumber(value) < 0.2) {
    screen.TransTime = 0.2;
    return;
  }
  if (auto v = num::StrictNumber(value, DecimalComma())) screen.TransTime = *v;
}

// "/POSX=" and "/POSY=": the window's edge goes to n at once; the screen's
// offset becomes -(n + offset), the negative value marking a fixed place.
void FixedPlace(SkinForm& screen, std::string_view value, bool horizontal) {
  const double n = num::LeadingNumber(value);
  auto edge = num::ToInt32(n);
  int32_t& offset = horizontal ? screen.PosX : screen.PosY;
  // Worked out from the old offset before that is overwritten: with an offset of 20, "/POSX=100"
  // puts the left edge at 100 and stores -120. LoadSkin's completion centres the window only while
  // PosX is not negative, so the edge set here stays.
  auto fixed = num::ToInt32(-(n + offset));
  platform::Form& w = screen.Window();
  if (edge) w.SetBounds(horizontal ? *edge : w.Left(), horizontal ? w.Top() : *edge, w.Width(), w.Height());
  if (fixed) offset = *fixed;
}

struct Option {
  std::string_view text;
  void (*apply)(SkinForm& screen, const SkinSource& source, SkinText& text, std::string_view value,
                std::string_view line);
};

// The "=" is part of the text, so "/EFFECT=" does not catch "/EFFECTIN=2". "/EFFECT=" and
// "/EFFECTOUT=" set the same field; the later line wins.
constexpr Option kOptions[] = {
    {"/KEEPLOADED", [](SkinForm&, const SkinSource& src, SkinText&, std::string_view, std::string_view) {
       KeepLoaded(src);
     }},
    {"/DISCARDABLE", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view, std::string_view) {
       s.Discardable = true;
     }},
    {"/EFFECT=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       if (auto n = Whole16(v)) s.Effect = *n;
     }},
    {"/FORCEEFFECTS=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       if (auto on = num::ParseSwitch(v, DecimalComma())) s.ForceEffects = *on;
     }},
    {"/EFFECTOUT=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       if (auto n = Whole16(v)) s.Effect = *n;
     }},
    {"/EFFECTIN=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       if (auto n = Whole16(v)) s.EffectIn = *n;
     }},
    {"/TRANSTIME=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       TransTime(s, v);
     }},
    {"/POSX=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       FixedPlace(s, v, true);
     }},
    {"/POSY=", [](SkinForm& s, const SkinSource&, SkinText&, std::string_view v, std::string_view) {
       FixedPlace(s, v, false);
     }},
    {"/DEFINE ", [](SkinForm&, const SkinSource& src, SkinText& t, std::string_view, std::string_view line) {
       // ParseDefine skips the option text itself, so it gets the whole line.
       DefineLine(t, src, line);
     }},
};

}  // namespace

void ApplySkinOption(SkinForm& screen, const SkinSource& source, SkinText& text, const std::string& line) {
  for (const Option& o : kOptions) {
    if (line.size() < o.text.size() || !text::IEquals(std::string_view(line).substr(0, o.text.size()), o.text))
      continue;
    o.apply(screen, source, text, std::string_view(line).substr(o.text.size()), line);
    return;
  }
}

}  // namespace dw
