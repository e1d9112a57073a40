/*
 * Turns a screen handle into references, throwing std::runtime_error where a pointer would be
 * null, so callers need no checks of their own. TextBox and BrowserList go through Form and fail
 * first on a missing screen; IsOn answers false instead.
 */
#include "command/words/ScreenMembers.h"

#include <stdexcept>

#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"

namespace dw::screenmember {

bool IsOn(const ScreenHandle& screen, std::string_view tag) {
  const SkinForm* form = screen.Get();
  return form && form->Tag == tag;
}

SkinForm& Form(const ScreenHandle& screen) {
  SkinForm* form = screen.Get();
  if (!form) throw std::runtime_error("no issuing screen");
  return *form;
}

platform::TextBox& TextBox(const ScreenHandle& screen, int index) {
  platform::TextBox* box = TextBoxAt(Form(screen), index);
  if (!box) throw std::runtime_error("no such text box");
  return *box;
}

TouchList& BrowserList(const ScreenHandle& screen) {
  SkinForm& form = Form(screen);
  if (!form.DL) throw std::runtime_error("no browser list");
  return *form.DL;
}

}  // namespace dw::screenmember
