// Before any test runs, the system bus is pointed at a socket that does not
// exist, so neither a test nor a program it starts can reach this machine's
// login manager (polkit lets an active local session reboot). A test that
// needs one starts FakeLogind and names its bus itself.
#include <stdlib.h>

namespace {

[[maybe_unused]] const bool kNoSystemBus = [] {
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/dashwright-tests-have-no-system-bus", 1);
  return true;
}();

}  // namespace
