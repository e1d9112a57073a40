#include "startup/frmCOM.h"

#include "platform/Runtime.h"
#include "shell/App.h"

namespace dw {

void LoadfrmCOM() {
  if (!app().runtime) return;
  platform::Desktop& desktop = app().runtime->GetDesktop();
  if (desktop.Get(app().startup.frmCOM)) return;
  // Never shown; its window state stays normal (0). The copy-data and power
  // hooks come later.
  app().startup.frmCOM = desktop.CreateForm(kMainWindowClass, kMainWindowCaption).Handle();
}

}  // namespace dw
