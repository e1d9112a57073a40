/*
 * Picks one code page for the whole screen and turns it into a font character set, which is then
 * written to the form's font and control by control. The setting wins over the thread's locale;
 * without it an English or unknown locale ends the work before any font is touched. A control is
 * handled by its actual type, and the lists by their name as well.
 */
#include "draw/LocaleCharset.h"

#include "draw/ScrollLabel.h"
#include "platform/forms/Form.h"
#include "platform/text/LocaleInfo.h"
#include "platform/forms/TextControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// Locales whose texts need no other character set.
constexpr uint32_t kEnglishLocales[] = {1033, 2057, 3081, 4105, 5129, 6153, 7177,
                                        8201, 9225, 10249, 11273, 12297, 13321};

bool IsEnglish(uint32_t locale) {
  for (uint32_t english : kEnglishLocales)
    if (english == locale) return true;
  return false;
}

// The code page to give the fonts; nullopt when nothing is to change.
std::optional<int32_t> ChosenCodePage() {
  // A non-zero setting is taken as the code page itself, so the English test below is not reached.
  if (const int32_t chosen = app().shell.locale; chosen != 0) return chosen;
  const std::optional<uint32_t> locale = platform::GetThreadLocale();
  if (!locale || IsEnglish(*locale)) return std::nullopt;
  return GetAnsiCodePage(*locale);
}

}  // namespace

void SetFontCharset(platform::FontSpec& font, int32_t codePage) {
  switch (codePage) {
    case 874: font.charset = 222; break;
    case 932: font.charset = 128; break;
    case 936: font.charset = 134; break;
    case 949: font.charset = 129; break;
    case 950: font.charset = 136; break;
    case 1250: font.charset = 238; break;
    case 1251: font.charset = 204; break;
    case 1252: font.charset = 0; break;
    case 1253: font.charset = 161; break;
    case 1254: font.charset = 162; break;
    case 1255: font.charset = 177; break;
    case 1256: font.charset = 178; break;
    case 1257: font.charset = 186; break;
    default: font.charset = 1; break;
  }
}

std::string CharSetTrimAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// The platform answers in text, which may carry a closing NUL. An answer of "1251" becomes 1251,
// and SetFontCharset then gives 204.
std::optional<int32_t> GetAnsiCodePage(uint32_t locale) {
  const std::string digits = CharSetTrimAtNul(platform::GetLocaleAnsiCodePageText(locale));
  // Digits only, and at most nine of them, means stoi can neither throw nor overflow: 999999999
  // still fits in an int32_t.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(digits);
}

void ApplyLocaleCharset(SkinForm& screen) {
  const std::optional<int32_t> codePage = ChosenCodePage();
  if (!codePage) return;
  platform::Form& form = screen.Window();
  form.Font.name.clear();
  SetFontCharset(form.Font, *codePage);
  const int charset = form.Font.charset;
  for (platform::Control* control : form.Controls()) {
    Step("ApplyLocaleCharset", [&] {
      if (auto* text = dynamic_cast<platform::TextControl*>(control)) {
        // The character set is changed on a copy, so the control gets it only through SetFont.
        platform::FontSpec font = text->Font();
        SetFontCharset(font, *codePage);
        text->SetFont(font);
      }
      if (auto* scroller = dynamic_cast<ScrollLabel*>(control)) {
        SetFontCharset(scroller->Font(), *codePage);
        // The label's tick writes Charset into its font before drawing, so the two must agree for
        // the new value to last.
        if (control->Name() == "lblScroll") scroller->Charset = static_cast<int16_t>(charset);
      }
      const std::string& name = control->Name();
      if (name == "PL" || name == "DL" || name == "PB")
        if (auto* list = dynamic_cast<TouchList*>(control)) list->Charset = static_cast<int16_t>(charset);
    });
  }
}

}  // namespace dw
