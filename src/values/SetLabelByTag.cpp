#include "values/SetLabelByTag.h"

#include <string_view>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

namespace {

// Label n's code as the lookup compares it.
std::string TagName(const SkinForm& screen, int n) {
  std::string tag = text::ToLower(screen.GetTag(n));
  tag.resize(std::min(tag.size(), tag.find(">>")));
  return tag;
}

}  // namespace

void SetLabelByTag(const std::string& name, const std::string& text) {
  Step("SetLabelByTag", [&] {
    SkinForm* screen = CurrentScreen();
    if (!screen) return;
    LabelState& labels = app().values.Labels;
    // The cached index may belong to another screen or an older skin: it
    // holds only while the label there still carries the name.
    if (TagName(*screen, labels.LabelIndex) != name) {
      labels.LabelIndex = 0;
      ++labels.LabelSearches;
      const int count = num::ToInt32(num::LeadingNumber(screen->GetLabelCount())).value_or(0);
      for (int n = 1; n <= count; ++n)
        if (TagName(*screen, n) == name) labels.LabelIndex = n;
    }
    const int n = labels.LabelIndex;
    if (n != 0 && screen->GetCaption(n) != text) screen->SetCaption(n, text);
  });
}

}  // namespace dw
