/*
 * Registers a maker for the simulated kit with the object factory and links the indicators to
 * whatever kit the start-up state holds. The setting is read when the maker runs, not when it is
 * registered.
 */
#include "startup/InterfaceKit.h"

#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"
#include "startup/OutsideObjects.h"
#include "startup/SimulatedInterfaceKit.h"
#include "values/IndicatorQuery.h"
#include "values/IndicatorValues.h"

namespace dw {
namespace {

std::unique_ptr<platform::Object> MakeInterfaceKit() {
  const ShellState& shell = app().shell;
  const std::string kind = text::ToLower(text::TrimSpaces(shell.interfacekit));
  if (kind.empty()) return nullptr;
  // Case and outer spaces do not count: " Simulated " passes.
  if (kind != "simulated") {
    WriteDebugLog("WARNING! Interface kit: interfacekit=" + shell.interfacekit +
                  " names no kit this system knows; only \"simulated\" does");
    return nullptr;
  }
  return std::make_unique<SimulatedInterfaceKit>(shell.interfacekitsensors, shell.interfacekitinputs);
}

// The kit the start-up made; an indicator asking without one keeps its state.
PhidgetInterfaceKit& MadeKit() {
  PhidgetInterfaceKit* kit = app().startup.PhidgetKit.get();
  // Thrown rather than answered with a state, which would pass for a real reading.
  if (!kit) throw IndicatorStepSkipped("no interface kit");
  return *kit;
}

}  // namespace

void InstallInterfaceKit() {
  // A maker registered earlier stays in place.
  if (app().runtime && !app().runtime->Objects().Has(kPhidgetKitName))
    app().runtime->Objects().Register(kPhidgetKitName, MakeInterfaceKit);
  IndicatorPhidgetsLink& link = indicatorValues().Services.phidgets;
  // The kit is looked up at every query, so the link may be set before the kit exists.
  link.InputState = [](int32_t input) { return MadeKit().InputState(input); };
  link.OutputState = [](int32_t output) { return MadeKit().OutputState(output); };
}

}  // namespace dw
