#include "command/words/ScreenMembers.h"

#include <stdexcept>

#include "screen/ScreenTextBox.h"
#include "screen/frmSkin.h"

namespace dw::screenmember {

bool IsOn(const ScreenHandle& screen, std::string_view tag) {
  const frmSkin* form = screen.Get();
  return form && form->Tag == tag;
}

frmSkin& Form(const ScreenHandle& screen) {
  frmSkin* form = screen.Get();
  if (!form) throw std::runtime_error("no issuing screen");
  return *form;
}

platform::TextBox& TextBox(const ScreenHandle& screen, int index) {
  platform::TextBox* box = TextBoxAt(Form(screen), index);
  if (!box) throw std::runtime_error("no such text box");
  return *box;
}

TouchList& BrowserList(const ScreenHandle& screen) {
  frmSkin& form = Form(screen);
  if (!form.DL) throw std::runtime_error("no browser list");
  return *form.DL;
}

}  // namespace dw::screenmember
