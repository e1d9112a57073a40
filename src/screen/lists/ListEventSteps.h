#pragma once
// The small steps the list handlers of a screen are made of: the idle
// reason, raising an event or running a command, tying the jog wheel to a
// list and putting the embedded program in front. Each runs under the
// silent step guard, so a failing step is skipped and the handler goes on.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

class SkinForm;
class TouchList;

class ListEventSteps {
 public:
  // handler names the steps for the guard ("DL_Click").
  ListEventSteps(SkinForm& screen, const char* handler) : s_(screen), handler_(handler) {}

  // Tells the screen's idle handling that input arrived for this reason.
  void Idle(const std::string& reason);
  // Hands text, in double quotes, to Exec with the screen and the repeat
  // flag False: events ("ONPLCLICK") and commands ("select") alike.
  void Raise(const std::string& text);
  // The list becomes the one the wheel and the Ctrl keys drive; the wheel
  // takes its Max and Value.
  void LinkWheel(TouchList& list);
  // Puts the screen directly behind its embedded program's window.
  void ProgramInFront();
  // Runs one more step of the handler under the guard; true when it finished.
  bool Do(const std::function<void()>& step);

 private:
  SkinForm& s_;
  const char* handler_;
};

// Index names a row of the list (0 to Max).
bool IsRowOf(const TouchList* list, int Index);

// The last row in view: TopLine + Lines, or Max when that is not beyond it.
int32_t LastRowInView(const TouchList& list);

// A media file's title through the installed title service, else
// GetMediaTitle.
std::string MediaTitle(const std::string& path, bool readTags, const std::string& format, int16_t showExtensions);

// "R" for a swipe to the right, "L" for one to the left.
inline const char* FlickSide(bool LeftRight) { return LeftRight ? "R" : "L"; }

}  // namespace dw
