#pragma once
// The dispatcher's share of the program-wide state: the queue, the event
// list, the exec table, the flags the dispatcher reads and sets, the
// registration tables of the handler stages and the plug-ins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/CommandHandlers.h"
#include "command/CommandHooks.h"
#include "command/ControlsHooks.h"
#include "command/CommandQueue.h"
#include "command/ExecTable.h"
#include "command/PluginTable.h"
#include "command/words/ScreenHistory.h"
#include "extensions/PluginManagerHooks.h"
#include "shell/ScreenHandle.h"

namespace dw {

struct CommandState {
  dw::CommandQueue CommandQueue;
  // Built once at start-up by BuildEventNames.
  std::vector<std::string> EventNames;
  // Empty until the first load: the stage then does nothing.
  ExecTableRows ExecTable;
  // The key bindings, one line of keytbl.ini per row (LoadKeyTable).
  std::vector<std::string> KeyTable;

  // RunState.Busy: an Exec call is running its command and the queue.
  bool Busy = false;
  // The radio's preset search runs; any command but "next" ends it.
  bool PresetSearch = false;
  // A radio seek runs; the next command stops it.
  bool SeekBusy = false;
  // "up" and "down" move the selected playlist entry.
  bool ListMoveMode = false;
  // What the on-screen keyboard is editing.
  std::string OSKTarget;
  // The screens opened and their commands, for "exit" and the loads.
  ScreenHistory History;
  // The on-screen keyboard's shift: 1 shifts the next typed character only.
  int ShiftState = 0;
  // RunState.DirectionToggle: the next "lefttoright"/"righttoleft" sends
  // Ctrl + left Shift (left to right) when set, else Ctrl + right Shift.
  bool DirectionToggle = false;
  // The built-in video player's window when the running command started
  // (0 without video); the own word "select" reads it.
  uint64_t VideoWindow = 0;

  // ---- Screen loading ("load;", "plugin;", "menu;") ----
  // RunState.MainScreen: the text of the last "load;" or "plugin;" ("main"
  // before the first); LastScreen: the text of the one before it.
  std::string MainScreen;
  std::string LastScreen;
  // The transition a screen with forced effects imposed at the last "load;";
  // app().screen.ForceEffectOn says whether it is in force.
  int16_t ForcedEffect = 0;
  double ForcedTransTime = 0;
  // A snapshot of the old screen covers the display and no transition has
  // taken it away yet.
  bool SnapshotShown = false;
  // The window of the outside program shown over a screen; 0 for none.
  uint64_t ExtAppWnd = 0;
  // The title of the plug-in program whose window covers "wait.skin"; ""
  // for none.
  std::string PluginWindow;
  // The window names of the programs the launcher placed, each once, in
  // the order they were first placed.
  std::vector<std::string> LaunchedApps;

  CommandHandlers Handlers;
  CommandHooks Hooks;
  // The screens that hide their controls over a picture.
  ControlsHooks Controls;
  // The loaded plug-ins; none until the plug-in manager installs them.
  std::unique_ptr<PluginTable> Plugins;
  // While a plug-in handles a command (its processcommand on the stack):
  // its name, the command, and what is behind the command (the running
  // call's own record, which the texts the plug-in gives share).
  struct PluginHandling {
    std::string plugin;
    std::string command;
    RewriteCount* behind = nullptr;
  };
  std::optional<PluginHandling> HandledByPlugin;
  // The plug-in manager's entry points for the loader and the command words.
  PluginManagerHooks PluginManager;

  // Screens whose heartbeat a call switched off while another call was
  // running; the running call switches them on again when it leaves.
  std::vector<ScreenHandle> PausedHeartbeats;
};

}  // namespace dw
