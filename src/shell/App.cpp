#include "shell/App.h"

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
  Instance() = std::make_unique<App>();
  ResetSystemState();
  ResetIndicatorValues();
  ResetIndicatorGates();
}

}  // namespace dw
