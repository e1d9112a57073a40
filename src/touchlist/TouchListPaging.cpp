// Caption paging: a selected caption too wide for its row shows one width
// at a time, page after page, then the end of the text, then the start
// again, one step every 2.5 seconds.
#include <vector>

#include "platform/forms/Form.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// The text cut into its characters (UTF-8 sequences).
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> chars;
  size_t i = 0;
  while (i < s.size()) {
    const size_t start = i;
    if (!text::DecodeUtf8At(s, i) || i == start) i = start + 1;
    chars.push_back(s.substr(start, i - start));
  }
  return chars;
}

}  // namespace

void TouchList::PageCaption() {
  double width = Bounds().w - (ShowIcons ? IconWidth + 5 : 0);
  if (DisplayMode == 2 && !RowLabels.empty()) width = RowLabels.front()->Bounds().w;
  const int64_t w = num::ToInt32(width).value_or(0);
  TimerScroll.SetEnabled(View.ScrollTextWidth > w);
  if (!TimerScroll.Enabled()) return;
  // A screen shows its lists before its window: a hidden host keeps the
  // timer going, so the caption pages from its first show, but draws nothing.
  if (!Owner().Visible()) return;

  const std::vector<std::string> chars = Characters(View.ScrollText);
  const int32_t length = static_cast<int32_t>(chars.size());
  if (length == 0) return;
  std::string page;
  if (View.ScrollPos == 0) View.ScrollPos = 1;
  while (View.ScrollPos <= length && TextWidth(page + chars[static_cast<size_t>(View.ScrollPos - 1)]) < w) {
    page += chars[static_cast<size_t>(View.ScrollPos - 1)];
    ++View.ScrollPos;
  }
  if (View.ScrollPos <= length) {
    ShowPage(page);
    return;
  }
  // Past the end: the longest tail that fits, then the start again.
  View.ScrollPos = length;
  page.clear();
  for (;;) {
    std::string longer = chars[static_cast<size_t>(View.ScrollPos - 1)];
    longer.append(page);
    if (TextWidth(longer) >= w) break;
    page = std::move(longer);
    if (--View.ScrollPos < 1) {
      View.ScrollPos = 0;
      return;
    }
  }
  View.ScrollPos = 0;
  ShowPage(page);
}

void TouchList::ShowPage(const std::string& page) {
  if (FastMode()) {
    ShowFastPage(page);
    return;
  }
  SetRowCaption(View.SelRow, page);
}

}  // namespace dw
