/*
 * Registers the verbs of commands with arguments and supplies the fallback for those without a
 * handler. Registration walks the verb index and sorts each verb by two lookups: a real handler
 * makes it written, a family alone makes it pending. Pending verbs run the same fallback as
 * unrecognised ones, which stores the command text, puts an event into the command queue and lets
 * the command continue. The tables used for sorting are read only while registering; afterwards
 * the word table holds all that dispatch needs.
 */
#include "command/words/ArgsWords.h"

#include <unordered_map>

#include "command/words/ButtonWords.h"
#include "command/words/Car2PCCommand.h"
#include "command/words/ChoiceWords.h"
#include "command/words/DayNightWords.h"
#include "command/CommandIndex.h"
#include "command/CommandText.h"
#include "command/words/FlashWords.h"
#include "command/words/GestureZoneWords.h"
#include "command/words/IndicatorWords.h"
#include "command/words/InterfaceKitWords.h"
#include "command/words/LabelWords.h"
#include "command/words/MapMonkeyCommand.h"
#include "command/words/ListArgsWords.h"
#include "command/words/MenuScreens.h"
#include "command/words/PictureWords.h"
#include "command/words/RunWords.h"
#include "command/words/ScreenCaching.h"
#include "command/words/ScreenLoading.h"
#include "command/words/ScreenEffectWords.h"
#include "command/words/ScreenPrograms.h"
#include "command/words/ScreenshotCommand.h"
#include "command/words/SetPathCommand.h"
#include "command/words/SettingsFileWords.h"
#include "command/words/TextFileWords.h"
#include "command/words/VariableWords.h"
#include "command/words/WaitCommand.h"
#include "command/words/WindowWords.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {

// Groups the verbs by the area that is to handle them. The static list is made once, on the first
// call, and is not changed afterwards, so the returned reference stays valid. Verbs keep their row
// here once their handler is written, since the handler lookup comes before the family lookup.
const std::vector<WordFamily>& WordFamilies() {
  static const std::vector<WordFamily> kFamilies = {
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

// Calling this again does no harm: words with a written handler are refused by Add, and words
// already known are refused by AddPending, so neither handlers nor order change.
void RegisterArgsWords(WordTable& verbs) {
  // Giving a waiting verb its real handler takes one row here; its family row can stay. Keys are
  // views of string literals, so they remain valid, and they must be written in lower case to
  // match the lower-cased verbs of the table. "load" and "plugin" share a handler.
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
  // The views made here point into the static family list, which outlives this local map. Only the
  // presence of a verb is tested below; the owner is not needed for the choice.
  for (const WordFamily& family : WordFamilies())
    for (std::string_view verb : family.verbs) familyOf.emplace(verb, family.owner);
  // The order of the index becomes the order in which new verbs appear in the table's Words().
  for (std::string_view verb : ArgsVerbIndex()) {
    // Three outcomes: "wait" has a handler and is added as written; "mute" has only a family and
    // is added as pending, so Has answers true but IsWritten false; a verb with neither is skipped
    // and stays unknown to the table.
    if (auto it = written.find(verb); it != written.end())
      verbs.Add(verb, it->second);
    else if (familyOf.contains(verb))
      verbs.AddPending(verb, UnknownVerbCommand);
  }
}

StageResult UnknownVerbCommand(std::string& Cmd, ScreenHandle, bool&) {
  VariableStore& variables = app().shell.Variables;
  // The variable is filled before the event is queued; in the other order, the event's commands
  // could not count on finding the text of this failure.
  variables.Remove("commandinvalid");
  variables.Set("commandinvalid", Cmd);
  // The event name goes in quoted, the form in which the queue is given its command here, and at
  // the front, ahead of commands already waiting.
  app().command.CommandQueue.AddFirst(text::Quoted("ONCOMMANDINVALID"));
  // The text passes through MaskBare before it is logged, while the variable keeps it unmasked.
  // Logging the variable's value elsewhere would bypass that step.
  WriteDebugLog("Command not executed: " + cmdtext::MaskBare(Cmd));
  // Answering None leaves the command unfinished, so the next stage still receives it with its
  // text unchanged.
  return StageResult::None;
}

}  // namespace dw
