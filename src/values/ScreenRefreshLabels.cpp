// The refresh's last step: every label gets the text of its code, written
// only when it changed, and the screen's Flash movies get each label's
// text, or a custom list's rows once when that list changed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Flash.h"
#include "screen/LabelControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"
#include "values/ScreenRefresh.h"

namespace dw {

namespace {

constexpr const char* kScreenRefreshLabelsStep = "UpdateScreen";
constexpr std::string_view kByIndicator = "byind;";
constexpr std::string_view kCustom = "custom";

// "!" tags and the "custom" tags carry values the movies or plug-ins set;
// the refresh leaves their captions alone.
bool IsUnresolved(std::string_view tag) { return tag.starts_with('!') || text::IStartsWith(tag, kCustom); }

// The custom list a movie value names; nullptr for any other value.
TouchList* CustomList(const SkinForm& s, const std::string& lowerValue) {
  if (lowerValue == "custompl") return s.PL;
  if (lowerValue == "customdl") return s.DL;
  if (lowerValue == "custompb") return s.PB;
  if (lowerValue == "customcl") return s.CL;
  return nullptr;
}

bool IsCustomListValue(const std::string& lowerValue) {
  return lowerValue == "custompl" || lowerValue == "customdl" || lowerValue == "custompb" ||
         lowerValue == "customcl";
}

}  // namespace

void ScreenRefresh::Labels() {
  SkinForm* s = handle_.Get();
  if (!s) return;
  int count = 0;
  Step(kScreenRefreshLabelsStep, [&] { count = std::stoi(s->GetLabelCount()); });
  int n = 1;
  bool stays = true;
  // Held by reference, the step's function needs no allocation per label.
  auto one = [&] { stays = RefreshLabel(*s, n); };
  for (; n <= count; ++n) {
    stays = false;
    if (Step(kScreenRefreshLabelsStep, std::ref(one)) && stays) continue;
    // A code's resolution, or a step that failed on its way, may have
    // unloaded the screen.
    s = handle_.Get();
    if (!s) return;
  }
}

bool ScreenRefresh::RefreshLabel(SkinForm& s, int n) {
  static const std::string kNoFormat;
  LabelControl* label = s.ScrLbl(n);
  const std::string tag = label ? label->Tag : std::string();
  const bool movies = s.SF.size() > 1;
  if (IsUnresolved(tag)) {
    PassToMovies(s, n, tag, tag);
    return !movies || !Gone();
  }
  std::string chosen;
  const bool byIndicator = text::IStartsWith(tag, kByIndicator);
  if (byIndicator) chosen = ChooseByIndicator(tag);
  // The indicator's state and the code's resolution may unload the screen
  // (a plug-in, a command); outside the event loop it is freed at once.
  if (byIndicator && Gone()) return false;
  // The format is the screen's own text, not a copy: the resolution reads
  // it before it runs anything that could unload the screen.
  const std::vector<LabelItem>& items = s.LabelTable();
  const std::string& format = static_cast<size_t>(n) < items.size() ? items[static_cast<size_t>(n)].Mode : kNoFormat;
  std::string text = GetLabelText(byIndicator ? chosen : tag, format);
  if (Gone()) return false;
  // An unchanged caption is not written, so its label is not drawn again.
  label = s.ScrLbl(n);
  if (label && text != label->Caption) label->SetCaption(text);
  PassToMovies(s, n, tag, text);
  return !movies || !Gone();
}

std::string ScreenRefresh::ChooseByIndicator(const std::string& tag) const {
  // "byind;" code ";" text-when-off "<<" text-when-on
  const std::string_view rest = std::string_view(tag).substr(kByIndicator.size());
  const size_t semicolon = rest.find(';');
  const std::string indicator(rest.substr(0, semicolon));
  const std::string_view choices = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  std::string state;
  if (const auto& read = app().screen.Hooks.GetIndicatorState) state = read(indicator, handle_);
  const bool on = !(state.empty() || state == "False");
  const size_t split = choices.find("<<");
  if (!on) return std::string(choices.substr(0, split));
  if (split == std::string_view::npos) return tag;  // no text for "on": the whole tag
  const std::string_view second = choices.substr(split + 2);
  return std::string(second.substr(0, second.find("<<")));
}

void ScreenRefresh::PassToMovies(SkinForm& s, int n, const std::string& tag, const std::string& value) {
  if (s.SF.size() <= 1) return;
  const std::string lower = text::ToLower(value);
  const std::string name = text::ToUpper(tag);
  for (size_t k = 1; k < s.SF.size(); ++k) {
    Flash* movie = s.SF[k];
    if (!movie) continue;
    if (IsCustomListValue(lower)) {
      // A changed list goes to the lowest movie only: its flag is cleared there.
      TouchList* list = CustomList(s, lower);
      if (list && list->ListChanged) {
        Step(kScreenRefreshLabelsStep, [&] { movie->SetVar(name, list->GetList()); });
        list->ListChanged = false;
      }
    } else {
      Step(kScreenRefreshLabelsStep, [&] { movie->SetVar(name, s.GetCaption(n)); });
    }
  }
}

}  // namespace dw
