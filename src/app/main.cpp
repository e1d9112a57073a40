// The process entry of Dashwright.
#include "shell/App.h"

int main(int /*argc*/, char** /*argv*/) {
  dw::app();
  return 0;
}
