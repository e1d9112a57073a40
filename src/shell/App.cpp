#include "shell/App.h"

#include "navigation/mapmonkey/MapMonkeyState.h"
#include "phone/PhoneListState.h"
#include "screen/IndicatorGates.h"
#include "shell/SystemState.h"
#include "values/IndicatorValues.h"

namespace dw {
namespace {
std::unique_ptr<App>& Instance() {
  static std::unique_ptr<App> instance;
  return instance;
}
}  // namespace

App& app() {
  auto& p = Instance();
  if (!p) p = std::make_unique<App>();
  return *p;
}

void ResetApp() {
  ResetMapMonkeyState();
  Instance() = std::make_unique<App>();
  ResetSystemState();
  ResetIndicatorValues();
  ResetIndicatorGates();
  ResetPhoneListState();
}

}  // namespace dw
