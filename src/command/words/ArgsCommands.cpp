/*
 * Fills the table of verbs that take arguments. The verb index says which verbs are registered and
 * in which order; the handler map says which have a real handler, and the family list says which
 * of the rest are known but still waiting for one. Waiting verbs share the handler for unknown
 * verbs, which records the failed command in a variable, queues an event and passes the text on.
 * The skin can therefore react to a known but unfinished verb just as to a mistyped one.
 */
#include "command/words/ArgsCommands.h"

#include <unordered_map>

#include "command/words/ButtonCommands.h"
#include "command/words/Car2PCCommand.h"
#include "command/words/ChoiceCommands.h"
#include "command/words/DayNightWords.h"
#include "command/CommandIndex.h"
#include "command/CommandText.h"
#include "command/words/FlashCommands.h"
#include "command/words/GestureZoneCommands.h"
#include "command/words/IndicatorCommands.h"
#include "command/words/InterfaceKitCommands.h"
#include "command/words/LabelCommands.h"
#include "command/words/MapMonkeyCommand.h"
#include "command/words/ListVerbs.h"
#include "command/words/MenuScreens.h"
#include "command/words/PictureCommands.h"
#include "command/words/RunCommands.h"
#include "command/words/ScreenCaching.h"
#include "command/words/ScreenLoading.h"
#include "command/words/ScreenEffectCommands.h"
#include "command/words/ScreenPrograms.h"
#include "command/words/ScreenshotCommand.h"
#include "command/words/SetPathCommand.h"
#include "command/words/SettingsFileCommands.h"
#include "command/words/TextFileCommands.h"
#include "command/words/VariableCommands.h"
#include "command/words/WaitCommand.h"
#include "command/words/WindowCommands.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference and views of its text. A verb may stand here and also have a real handler: the family
// only matters when the handler map lacks the verb.
const std::vector<VerbFamily>& VerbFamilies() {
  static const std::vector<VerbFamily> kFamilies = {
      {"screen loading and menus", {"load", "plugin", "menu"}},
      {"reloading, unloading and preloading screens", {"reloadscreen", "unloadscreen", "preload"}},
      {"screen effect, dimmer, skin folder, screenshot and plug-in manager",
       {"effect", "dimmer", "setskin", "screenshot", "pluginmgr"}},
      {"plug-in windows", {"endplugin"}},
      {"skin items",
       {"switchlabel", "switchbutton", "setbutton", "setbuttonid", "setlabel", "setlabelcode", "setlabelcodeid",
        "setind", "setflashvar", "loadimg", "ldimg", "showflash", "showlabel", "addng", "delng"}},
      {"variables and scripting",
       {"setvar", "eval", "setvarbycode", "setvarbyind", "setvarfrom", "byvar", "byind", "savetoini",
        "savetoskin", "writetofile", "addtofile"}},
      {"player, volume and mixer",
       {"preset", "seekto", "seek", "say", "talk", "setbalance", "setvol", "setvolume", "vol+", "vol-", "mute",
        "player", "setsource"}},
      {"radio, satellite and phone",
       {"rtune", "fmpreset", "hdsub", "xmchan", "srchan", "xmfav", "srfav", "xmmute", "srmute", "dial_rozed",
        "rozed_dial", "reply"}},
      {"lists",
       {"skipto", "skiptodesc", "setlist", "plformat", "dlformat", "addtolist", "savelist", "searchfiles",
        "weburl"}},
      {"hardware", {"phidon", "phidoff", "setgamma"}},
      {"programs and windows",
       {"run", "runq", "runw", "runqw", "sendmsg", "showwindow", "activate", "settopmost", "transparent",
        "sendkey", "closewindow", "wait", "setpath", "playsound", "mm"}},
      {"custom list and list loading", {"loadlist", "add1", "clclear", "cladd", "cldel", "clset", "clsave", "clload"}},
      {"on-screen keyboard",
       {"osktovar", "osktoini", "osktoskin", "numosktovar", "numosktoini", "numosktoskin", "osktocmd",
        "numosktocmd", "osktext"}},
      {"car2pc", {"car2pc"}},
  };
  return kFamilies;
}

void RegisterArgsVerbs(WordTable& verbs) {
  // Several verbs may share one handler: "run", "runq", "runw" and "runqw" all lead to RunCommand,
  // which is handed the command text and not the matched verb as a separate argument. The map is
  // needed only during registration, as the table receives its own copy of each handler.
  const std::unordered_map<std::string_view, StageHandler> written = {
      {"load", LoadCommand},
      {"plugin", LoadCommand},
      {"menu", MenuCommand},
      {"reloadscreen", ReloadScreenCommand},
      {"unloadscreen", UnloadScreenCommand},
      {"preload", PreloadCommand},
      {"effect", EffectCommand},
      {"dimmer", DimmerCommand},
      {"setskin", SetSkinCommand},
      {"screenshot", ScreenshotCommand},
      {"pluginmgr", PluginMgrCommand},
      {"setvar", SetVarCommand},
      {"eval", EvalCommand},
      {"setvarbycode", SetVarByCodeCommand},
      {"setvarbyind", SetVarByIndCommand},
      {"setvarfrom", SetVarFromCommand},
      {"byvar", ByVarCommand},
      {"byind", ByIndCommand},
      {"savetoini", SaveToIniCommand},
      {"savetoskin", SaveToSkinCommand},
      {"writetofile", WriteToFileCommand},
      {"addtofile", AddToFileCommand},
      {"switchlabel", SwitchLabelCommand},
      {"switchbutton", SwitchButtonCommand},
      {"setbutton", SetButtonCommand},
      {"setbuttonid", SetButtonIdCommand},
      {"setlabel", SetLabelCommand},
      {"setlabelcode", SetLabelCodeCommand},
      {"setlabelcodeid", SetLabelCodeIdCommand},
      {"showlabel", ShowLabelCommand},
      {"setind", SetIndCommand},
      {"loadimg", LoadImgCommand},
      {"ldimg", LdImgCommand},
      {"setflashvar", SetFlashVarCommand},
      {"showflash", ShowFlashCommand},
      {"addng", AddNGCommand},
      {"delng", DelNGCommand},
      {"sendmsg", SendMsgCommand},
      {"showwindow", ShowWindowCommand},
      {"activate", ActivateCommand},
      {"settopmost", SetTopMostCommand},
      {"transparent", TransparentCommand},
      {"sendkey", SendKeyCommand},
      {"closewindow", CloseWindowCommand},
      {"run", RunCommand},
      {"runq", RunCommand},
      {"runw", RunCommand},
      {"runqw", RunCommand},
      {"wait", WaitCommand},
      {"setpath", SetPathCommand},
      {"mm", MapMonkeyCommand},
      {"setgamma", SetGammaCommand},
      {"phidon", PhidOnCommand},
      {"phidoff", PhidOffCommand},
      {"endplugin", EndPluginCommand},
      {"setlist", SetListCommand},
      {"dlformat", DlFormatCommand},
      {"searchfiles", SearchFilesCommand},
      {"weburl", WebUrlCommand},
      {"car2pc", Car2PCCommand}};
  // Each family's own handler is not written yet: it does what an
  // unrecognised verb does.
  std::unordered_map<std::string_view, std::string_view> familyOf;
  // Turns the families around, from verb to owner, so each verb is looked up once instead of
  // searching every list. Were a verb listed in two families, emplace would keep the first.
  for (const VerbFamily& family : VerbFamilies())
    for (std::string_view verb : family.verbs) familyOf.emplace(verb, family.owner);
  // The index leads the loop, not the handler map: a handler whose verb is absent from the index
  // is never registered. A new verb therefore needs its place in the index as well as its row
  // above.
  for (std::string_view verb : ArgsVerbIndex()) {
    if (auto it = written.find(verb); it != written.end())
      verbs.Add(verb, it->second);
    else if (familyOf.contains(verb))
      verbs.AddPending(verb, UnknownVerbCommand);
  }
}

// For "seek;60" the variable commandinvalid receives "seek;60" and the event is queued. The text
// itself is not changed.
StageResult UnknownVerbCommand(std::string& Cmd, ScreenHandle, bool&) {
  VariableStore& variables = app().shell.Variables;
  variables.Remove("commandinvalid");
  variables.Set("commandinvalid", Cmd);
  // Queued after the variable is set, so that commands run for the event can read the failed text
  // as $commandinvalid$.
  app().command.CommandQueue.AddFirst(cmdtext::Quoted("ONCOMMANDINVALID"));
  // Only the log gets the masked text; the variable above holds the command as it came.
  WriteDebugLog("Command not executed: " + cmdtext::MaskBare(Cmd));
  // None, not Done: the command still goes on to the next stage.
  return StageResult::None;
}

}  // namespace dw
