/*
 * Turns the state of a call into screen changes by comparing the current screen's name and issuing
 * menu or close commands to the dispatcher. Nothing here records which call screen is shown; each
 * decision rests on CurScreen at that moment.
 */
#include "phone/CallsScreens.h"

#include <string_view>

#include "command/Exec.h"
#include "phone/state/ContactPicture.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kCallInScreen = "call_in.skin";
constexpr std::string_view kCallOutScreen = "call_out.skin";
constexpr std::string_view kNumberChooser = "choose_dial_number.skin";

// Only the current name is lowered, so the names compared with it must be lower case.
bool CurrentCallScreenIs(std::string_view name) { return text::ToLower(app().screen.CurScreen) == name; }

// Leaves the chooser and the other call screen, then shows `wanted`.
void MoveToCallScreen(std::string_view wanted, std::string_view other) {
  if (CurrentCallScreenIs(kNumberChooser)) IssueCloseOfCurrentScreen();
  if (CurrentCallScreenIs(other)) IssueCloseOfCurrentScreen();
  if (!CurrentCallScreenIs(wanted)) IssueCallCommand("-menu;" + std::string(wanted) + "-");
}

}  // namespace

void IssueCallCommand(const std::string& command) { Exec(command, CurrentScreenHandle()); }

void IssueCloseOfCurrentScreen(const std::string& close) { ExecOnlyOn(close, CurrentScreenHandle()); }

void ShowCallScreen(const std::string& kind) {
  // The picture is looked up by CallName, so that must be set before this runs; an unknown kind
  // changes the picture alone.
  app().values.CoverArtPath = ContactPicturePath(app().phone.CallName);
  if (kind == "callout") MoveToCallScreen(kCallOutScreen, kCallInScreen);
  else if (kind == "callin") MoveToCallScreen(kCallInScreen, kCallOutScreen);
}

void CloseCallScreens() {
  if (CurrentCallScreenIs(kCallInScreen)) IssueCloseOfCurrentScreen();
  if (CurrentCallScreenIs(kCallOutScreen)) IssueCloseOfCurrentScreen();
}

}  // namespace dw
