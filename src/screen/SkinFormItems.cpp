// The item members: each takes one skin item line and appends one item.
// Every record field is set on its own, so a field that is missing or does
// not convert leaves only that field at 0, empty or false; nothing is
// logged.
#include <string>

#include "draw/Flash.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "screen/ItemFields.h"
#include "screen/StepPictureFiles.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScaledBlits.h"

namespace dw {

namespace {

using Fields = std::vector<std::string_view>;
using items::Field;

// Fields first .. first + 3 as the item's design rectangle, whole numbers.
template <class Item>
void ReadRect(Item& item, const Fields& f, size_t first) {
  if (auto v = items::Whole32(Field(f, first))) item.Left = *v;
  if (auto v = items::Whole32(Field(f, first + 1))) item.Top = *v;
  if (auto v = items::Whole32(Field(f, first + 2))) item.Width = *v;
  if (auto v = items::Whole32(Field(f, first + 3))) item.Height = *v;
}

std::string LowerCode(const Fields& f) {
  auto code = Field(f, 0);
  return code ? text::ToLower(*code) : std::string();
}

// A file named in a skin line, under the skin folder.
std::string SkinFile(std::string_view name) { return paths::ToSlashes(app().shell.skinpath + std::string(name)); }

// A style line of step pictures ("vol*.bmp") exists when one of its
// pictures does.
bool StepPicturesInSkin(std::string_view name) { return StepPicturesExist(SkinFile(name)); }

// A design value scaled to shown pixels and rounded, halves to even.
std::optional<int32_t> ScaledWhole(double value, int32_t shown, int32_t design) {
  auto scaled = items::Scaled(value, shown, design);
  return scaled ? num::ToInt32(*scaled) : std::nullopt;
}

}  // namespace

void SkinForm::AddBtn(const std::string& t) {
  const Fields f = items::SplitFields(t);
  ButtonItem& b = parts_->Buttons.emplace_back();
  b.Id = LowerCode(f);
  ReadRect(b, f, 1);
  const auto code = Field(f, 0);
  if (code && !code->empty() && (code->front() == 'B' || code->front() == 'b')) {
    if (auto v = items::Trimmed(Field(f, 5))) b.Command = *v;
    if (auto v = items::Trimmed(Field(f, 6))) b.SecondText = *v;
  } else {
    // Any other letter is a keyboard key.
    if (auto v = items::Whole16(Field(f, 5))) b.KeyNumber = *v;
    if (auto v = items::Whole16(Field(f, 6))) b.NormalChar = *v;
    if (auto v = items::Whole16(Field(f, 7))) b.ShiftedChar = *v;
    if (auto v = items::Trimmed(Field(f, 8))) b.Command = *v;
    if (auto v = items::Trimmed(Field(f, 9))) b.SecondText = *v;
  }
  // The button's rest look goes into the composed picture.
  Step("AddBtn", [&] {
    if (OW == 0 || OH == 0) return;
    DrawImagePart(DCPic(4).HDC(), b.Left, b.Top, b.Width, b.Height, DCPic(0).HDC(),
                  static_cast<float>(static_cast<double>(W) / OW), static_cast<float>(static_cast<double>(H) / OH),
                  static_cast<int32_t>(platform::kSrcCopy));
  });
}

void SkinForm::Addlbl(std::string& t) {
  // A comma between double quotes belongs to its field; the others become
  // the character 0 in the caller's text, which is then cut there.
  bool quoted = false;
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] == '"') quoted = !quoted;
    else if (t[i] == ',' && !quoted) t[i] = '\0';
  }
  const Fields f = items::SplitFields(t, '\0');
  LabelItem& l = parts_->Labels.emplace_back();
  l.Id = LowerCode(f);
  ReadRect(l, f, 1);
  if (auto v = items::ColourOf(Field(f, 5), Field(f, 6), Field(f, 7))) l.Colour = *v;
  if (auto size = Field(f, 8)) {
    std::string s(*size);
    // Where decimals are written with ",", a "." in the size counts as one.
    if (app().shell.DecimalComma)
      for (char& c : s)
        if (c == '.') c = ',';
    if (auto v = items::Whole16(s)) l.FontSize = *v;
  }
  if (auto v = items::Trimmed(Field(f, 9))) l.FontName = *v;
  if (auto v = items::Trimmed(Field(f, 10))) l.Code = *v;
  if (auto v = items::Trimmed(Field(f, 11))) l.Mode = *v;
}

void SkinForm::AddStyle(const std::string& t) { parts_->Styles.push_back(t); }

void SkinForm::AddSldr(const std::string& t) {
  Parts& parts = *parts_;
  const Fields f = items::SplitFields(t);
  const size_t n = parts.Sliders.size();  // the new slider's number
  parts.Sliders.emplace_back();

  // The slider's touch area is a button that drives slider n.
  ButtonItem& b = parts.Buttons.emplace_back();
  ReadRect(b, f, 5);
  b.Command = "\"SLIDER\"";
  b.SecondText = std::to_string(n);

  SliderItem& s = parts.Sliders[n];
  ReadRect(s, f, 1);
  if (auto v = items::Trimmed(Field(f, 9))) s.Vertical = text::ToUpper(*v) == "V";
  if (auto v = Field(f, 10)) s.Style = std::string(*v);
  if (auto v = items::Whole32(Field(f, 12))) s.ThumbSize = *v;
  if (auto v = items::Trimmed(Field(f, 13))) s.Code = *v;
  if (auto v = items::Trimmed(Field(f, 14))) s.Extra = *v;
  s.LastValue = -1;

  // The thumb keeps its fixed coordinate in shown pixels.
  auto thumb = std::make_unique<MemoryBitmap>();
  if (auto v = ScaledWhole(s.Left, W, OW)) thumb->Left = *v;
  if (auto v = ScaledWhole(s.Top, H, OH)) thumb->Top = *v;
  if (auto name = items::Unquoted(Field(f, 11))) {
    int32_t width = -1, height = -1;
    thumb->FromFile(SkinFile(*name), width, height);
  }
  if (parts.SliderThumbPics.size() <= n) parts.SliderThumbPics.resize(n + 1);
  parts.SliderThumbPics[n] = std::move(thumb);

  // A style number past the styles given keeps its text and gets no slot.
  const auto style = num::RoundHalfEven(num::LeadingNumber(s.Style));
  if (!style || *style > static_cast<double>(parts.Styles.size() - 1)) return;
  // A numbered style whose picture is missing leaves the slider plain.
  if (*style < 0 || (*style >= 1 && !StepPicturesInSkin(parts.Styles[static_cast<size_t>(*style)]))) {
    s.Style.clear();
    return;
  }
  // Its picture is made when the slider is first drawn.
  if (parts.SliderStylePics.size() <= n) parts.SliderStylePics.resize(n + 1);
}

void SkinForm::AddInd(const std::string& t) {
  const Fields f = items::SplitFields(t);
  IndicatorItem& ind = parts_->Indicators.emplace_back();
  ReadRect(ind, f, 1);
  if (auto field = Field(f, 5)) {
    std::string code(*field);
    if (items::ContainsNoCase(code, ":a")) {
      code = items::RemoveAllNoCase(code, ":a");
      ind.KeepAspect = true;
    }
    if (items::ContainsNoCase(code, ":f")) {
      code = items::RemoveAllNoCase(code, ":f");
      ind.Fade = true;
    }
    ind.Code = std::string(text::TrimSpaces(code));
  }
  // Picture codes fade; a code too short to hold a name between its quotes
  // counts as one of them.
  auto bare = items::Unquoted(ind.Code);
  if (!bare || items::ContainsNoCase("albumart, coverart, picture", *bare)) ind.Fade = true;
}

void SkinForm::AddFlash(const std::string& t) {
  const Fields f = items::SplitFields(t);
  Flash& movie = NewMovie();
  if (f.size() == 7 && text::ToLower(f[6]) == "solid") movie.Transparent = false;
  // A field that is no number leaves that edge where it was.
  auto scaled = [&](size_t i, int32_t shown, int32_t design, double was) {
    auto v = items::Strict(Field(f, i));
    return v ? items::Scaled(*v, shown, design).value_or(was) : was;
  };
  movie.SetPlace(scaled(1, W, OW, movie.Left()), scaled(2, H, OH, movie.Top()), scaled(3, W, OW, movie.Width()),
                 scaled(4, H, OH, movie.Height()));
  if (auto name = items::Unquoted(Field(f, 5))) movie.SetMovie(SkinFile(text::TrimSpaces(*name)));
  // The movie shows the mixer's lines; it stays hidden until the screen's
  // first show.
  movie.SetVar("MIXERNAMES", app().mixer.MixerNames);
  movie.SetVar("MIXERVOLS", app().mixer.MixerVols);
}

void SkinForm::AddTextbox(const std::string& t) {
  Parts& parts = *parts_;
  const Fields f = items::SplitFields(t);
  platform::TextBox* box = txt[0];
  if (parts.FirstTextboxUsed) {
    box = &window_->Add<platform::TextBox>("txt", static_cast<int>(txt.size()));
    box->SetMultiLine(true);
    box->SetVisible(false);
    parts.BindTextboxFocus(*box);
    txt.push_back(box);
  }
  parts.FirstTextboxUsed = true;

  // The place reads each field's leading number and keeps fractions until
  // the window rounds them to whole pixels.
  auto place = [&](size_t i, int32_t shown, int32_t design) -> std::optional<int> {
    auto v = items::Leading(Field(f, i));
    return v ? ScaledWhole(*v, shown, design) : std::nullopt;
  };
  platform::Rect r = box->Bounds();
  if (auto v = place(1, W, OW)) r.x = *v;
  if (auto v = place(2, H, OH)) r.y = *v;
  if (auto v = place(3, W, OW)) r.w = *v;
  if (auto v = place(4, H, OH)) r.h = *v;
  box->SetBounds(r.x, r.y, r.w, r.h);

  auto colour = [](std::optional<int32_t> c) -> std::optional<uint32_t> {
    if (!c || *c < 0 || *c > 0xFFFFFF) return std::nullopt;
    return static_cast<uint32_t>(*c);
  };
  if (auto v = colour(items::ColourOf(Field(f, 5), Field(f, 6), Field(f, 7)))) box->SetForeColour(*v);
  if (auto v = colour(items::ColourOf(Field(f, 8), Field(f, 9), Field(f, 10)))) box->SetBackColour(*v);

  platform::FontSpec font = box->Font();
  if (auto v = items::Leading(Field(f, 11)); v && *v > 0) font.size = *v;
  if (auto name = items::Unquoted(Field(f, 12))) {
    if (name->size() >= 2 && text::IEquals(std::string_view(*name).substr(name->size() - 2), ":B")) {
      font.bold = true;
      name->resize(name->size() - 2);
    }
    font.name = *name;
  }
  box->SetFont(font);
  if (auto v = items::Unquoted(Field(f, 13))) box->Tag = *v;
  box->SetVisible(true);
}

}  // namespace dw
