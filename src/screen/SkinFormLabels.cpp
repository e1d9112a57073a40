// The label controls, made once at the first show: one per label record,
// a scrolling label for the scroll modes and a plain label otherwise, placed
// and sized for the shown size. The heartbeat starts when they are made.
#include <memory>
#include <string>

#include "draw/ScrollLabel.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/loop/StopSignals.h"
#include "platform/forms/TimerControl.h"
#include "screen/ItemFields.h"
#include "screen/ScreenShow.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

namespace {

using platform::Alignment;

// A design value scaled to shown pixels, rounded; nothing when the design
// size is 0 or the result does not fit.
std::optional<int32_t> ShownPixels(double value, int32_t shown, int32_t design) {
  auto scaled = items::Scaled(value, shown, design);
  return scaled ? num::ToInt32(*scaled) : std::nullopt;
}

// The mode text unquoted and lower-cased, cut before the first "||" and
// then before the first ">>".
std::string ModeWord(const std::string& mode) {
  std::string word = text::ToLower(items::Unquoted(mode).value_or(""));
  word = word.substr(0, word.find("||"));
  return word.substr(0, word.find(">>"));
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsLayoutWord(std::string_view word) {
  for (std::string_view known : {"left", "right", "center", "scroll-left", "scroll-right", "scroll-center", "scroll-up",
                                 "wrap", "wrap-right", "wrap-center"})
    if (word == known) return true;
  return false;
}

// The height of one line of the font, or nothing when the font cannot be opened.
std::optional<int32_t> OneLineHeight(const platform::FontSpec& spec) {
  auto font = platform::FontCache::Get(spec);
  if (!font) return std::nullopt;
  return font->LineHeight();
}

// Grows a control array to index i and puts the control there.
template <class T>
void PutAt(std::vector<T*>& array, int i, T* control) {
  const auto at = static_cast<size_t>(i);
  if (array.size() <= at) array.resize(at + 1, nullptr);
  array[at] = control;
}

}  // namespace

dw::ScrollLabel& SkinForm::NewScrollingLabel(int i) {
  dw::ScrollLabel& scroller = window_->Add<dw::ScrollLabel>("lblScroll", i);
  PutAt(ScrollLabels, i, &scroller);
  scroller.Host = self_;
  // Its touch-downs reach the screen where they happened; it passes no release.
  const ScreenHandle h = self_;
  scroller.ParentMouseDown = [h](int b, int s, float x, float y) {
    if (SkinForm* f = h.Get()) f->Form_MouseDown(b, s, x, y);
  };
  return scroller;
}

void SkinForm::DoLabels() {
  ScreenShow show(*this);
  for (size_t i = 1; i < parts_->Labels.size(); ++i) {
    // A screen of many thousand labels must not hold off Ctrl+C or SIGTERM:
    // the shutdown starts at the next label instead of after the last.
    if (platform::StopRequested()) break;
    Step("DoLabels", [&] { show.MakeLabel(static_cast<int>(i)); });
  }
  // The heartbeat runs from the first show on.
  TimerUpdate->SetEnabled(true);
}

void ScreenShow::MakeLabel(int i) {
  LabelItem& item = s_.parts_->Labels[static_cast<size_t>(i)];
  LabelControl& record = s_.MakeLabelControl(i);
  const bool scrolling = StartsWith(text::ToLower(item.Mode), "\"scroll");

  platform::Rect box{};
  box.x = ShownPixels(item.Left, s_.W, s_.OW).value_or(0);
  box.y = ShownPixels(item.Top, s_.H, s_.OH).value_or(0);
  box.w = ShownPixels(item.Width, s_.W, s_.OW).value_or(0);
  const auto designHeight = ShownPixels(item.Height, s_.H, s_.OH);

  platform::FontSpec font;
  if (auto unquoted = items::Unquoted(item.FontName)) item.FontName = *unquoted;
  if (item.FontName.size() >= 2 && text::IEquals(std::string_view(item.FontName).substr(item.FontName.size() - 2), ":B")) {
    item.FontName.resize(item.FontName.size() - 2);
    font.bold = true;
  }
  font.name = item.FontName;
  if (auto size = items::Scaled(item.FontSize, s_.W, s_.OW)) font.size = *size;
  record.Tag = items::Unquoted(item.Code).value_or("");
  const std::string word = ModeWord(item.Mode);

  if (scrolling) {
    box.h = designHeight.value_or(0);
    record.View = &MakeScrollingLabel(i, word, box, font, static_cast<uint32_t>(item.Colour), record.Tag);
  } else {
    platform::Label* label = &s_.Window().Add<platform::Label>("lblStd", i);
    label->SetTransparentBack(true);
    label->SetVisible(false);
    PutAt(s_.PlainLabels, i, label);
    record.View = label;
    // Touches on a label reach the screen's own press handling.
    s_.BindLabelEvents(i);
    label->SetFont(font);
    label->SetForeColour(static_cast<uint32_t>(item.Colour));
    label->Tag = record.Tag;
    // A plain label is one line of its font high.
    const auto height = OneLineHeight(font);
    box.h = (height ? height : designHeight).value_or(0);
    auto wrap = [&](Alignment a) {
      label->SetAlign(a);
      box.h = designHeight.value_or(box.h);
      label->SetWordWrap(true);
    };
    if (word == "left") {
      label->SetAlign(Alignment::Left);
    } else if (word == "right") {
      label->SetAlign(Alignment::Right);
    } else if (word == "center") {
      label->SetAlign(Alignment::Center);
    } else if (word == "wrap") {
      wrap(Alignment::Left);
    } else if (word == "wrap-right") {
      wrap(Alignment::Right);
    } else if (word == "wrap-center") {
      wrap(Alignment::Center);
    }
    label->SetBounds(box.x, box.y, box.w, box.h);
  }
  // A mode word that is no layout is the text of a custom or "!" label.
  if (!IsLayoutWord(word) && (StartsWith(text::ToLower(record.Tag), "custom") || StartsWith(record.Tag, "!")))
    record.SetCaption(word);
  // A fixed text.
  if (StartsWith(record.Tag, "=")) record.SetCaption(record.Tag.substr(1));
  record.SetVisible(true);
}

dw::ScrollLabel& ScreenShow::MakeScrollingLabel(int i, const std::string& word, const platform::Rect& box,
                                              const platform::FontSpec& font, uint32_t colour,
                                              const std::string& tag) {
  dw::ScrollLabel& scroller = s_.NewScrollingLabel(i);
  scroller.SetBounds(box.x, box.y, box.w, box.h);
  scroller.SetFontBold(font.bold);
  scroller.SetFontName(font.name);
  // The label's font takes whole points.
  scroller.SetFontSize(num::ToInt16(font.size).value_or(0));
  scroller.SetForeColor(colour);
  scroller.Tag = tag;
  if (word == "scroll-left") scroller.Alignment = 0;
  if (word == "scroll-right") scroller.Alignment = 1;
  if (word == "scroll-center") scroller.Alignment = 2;
  scroller.Mode = word == "scroll-up" ? 2 : app().shell.scrollmode;
  scroller.MakeTransparent(box.x, box.y);
  scroller.ZOrder();
  return scroller;
}

}  // namespace dw
