#pragma once
// All program-wide state lives in one App, one state struct per subsystem,
// reached through app(). Tests build a fresh one for every case.
#include <memory>

#include "command/CommandState.h"
#include "draw/DrawState.h"
#include "extensions/BrowserState.h"
#include "extensions/SdkState.h"
#include "extensions/WeatherState.h"
#include "media/LibraryState.h"
#include "navigation/NavigationState.h"
#include "playback/mixer/MixerState.h"
#include "phone/PhoneState.h"
#include "playback/player/PlayerState.h"
#include "radio/RadioState.h"
#include "screen/ScreenState.h"
#include "shell/DebugLog.h"
#include "shell/FileLocations.h"
#include "shell/MainWindowState.h"
#include "shell/ShellState.h"
#include "shell/power/ShutdownState.h"
#include "shell/power/SleepState.h"
#include "skin/SkinState.h"
#include "startup/StartupState.h"
#include "touchlist/TouchListState.h"
#include "values/LiveValues.h"

namespace dw::platform {
class Runtime;
}

namespace dw {

struct App {
  ShellState shell;
  FileLocations files;
  DebugLogState log;
  DrawState draw;
  TouchListState touchlist;
  ScreenState screen;
  SkinState skin;
  CommandState command;
  PlayerState player;
  MixerState mixer;
  RadioState radio;
  PhoneState phone;
  NavigationState navigation;
  WeatherState weather;
  LibraryState library;
  SdkState sdk;
  BrowserState browser;
  LiveValues values;
  StartupState startup;
  MainWindowState com;
  ShutdownState shutdown;
  SleepState sleep;
  // The platform layer: event loop, clock, forms, display, factory. Owned by
  // the program's entry (or a test); none before the start-up opens it.
  platform::Runtime* runtime = nullptr;
};

App& app();
// Replaces the state with a fresh one (tests, and a full restart in-process).
void ResetApp();

}  // namespace dw
