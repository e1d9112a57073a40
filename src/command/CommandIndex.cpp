/*
 * Holds two fixed lists of words, one for texts that are a word as a whole and one for the first
 * field of ";" commands. Comparing them with the registered tables shows which words still lack a
 * handler. The lists are plain data: adding an entry here does not make a command work, that takes
 * a Register function called by the CommandHandlers constructor. A new word therefore belongs in
 * both places, or the comparison no longer tells the truth.
 */
#include "command/CommandIndex.h"

namespace dw {

// Entries are written in lower case because the dispatcher lower-cases the text before it looks
// the word up; a capital letter here could match no command. "exit", "cancel" and "esc" are left
// out, as the exit path takes them.
const std::vector<std::string_view>& DispatcherWordIndex() {
  // Built once, on the first call, and shared by later calls, so a caller may keep the reference.
  // The views point at string literals, which last as long as the program; a view of a temporary
  // string would dangle here.
  static const std::vector<std::string_view> kWords = {
    "reloadexectbl", "preloadscrns", "hibernate", "standby", "reboot", "poweroff", "reloaddw", "eject",
    "minimize", "reloadskin", "reloadscreen", "cuenext", "cueprev", "visu", "nextavs", "prevavs", "fullavs",
    "scanmode", "locate", "reloadweather", "reloadhomeweather", "ctrlleft", "ctrlright", "ctrlup",
    "ctrldown", "ctrlexec", "getfocus", "nextpic", "prevpic", "daynightgammaskin", "gamma", "lighting",
    "nightgamma", "daygamma", "daynightskin", "dayskin", "nightskin", "number_home_rozed",
    "number_work_rozed", "number_mobil_rozed", "number_fax_rozed", "number_other_rozed",
    "number_manual_rozed", "hangup_call_rozed", "dial_rozed", "accept_call_rozed", "ignore_call_rozed",
    "contacts", "calls", "contactsnext", "contactsprev", "reload", "phonedisconnect", "hspdisconnect",
    "close_rozed", "resume_rozed", "showinternallist", "showphonelist", "showsimlist", "showallcalls",
    "showreceivedcalls", "showdialedcalls", "showmissedcalls", "showreceivedsms", "showoutgoingsms",
    "showsentsms", "showarchivedsms", "details", "sms", "newsms", "send", "speak", "recipient", "reply",
    "recall", "setnext", "pause", "resume", "play", "frwd", "startfrwd", "stopfrwd", "stopfrwd2", "prev",
    "dwprev", "ffwd", "startffwd", "stopffwd", "stopffwd2", "next", "dwnext", "stop", "vol-", "vol+", "mute",
    "mastermute", "zoom", "shuffle/repeat", "shuffle", "shufflevideo", "repeat", "winampeq", "toggleeq",
    "autoeq", "saveeq", "savedefaulteq", "saveresume", "radiorecord", "radioband", "radiovol+", "radiovol-",
    "radiomute", "fineup", "finedown", "freq-", "freq+", "tuneup", "tunedown", "seekup", "seekdown",
    "presetup", "presetdown", "scan", "presetmode", "mono", "local", "delpreset", "searchpresets", "af",
    "ta", "pty", "radioreset", "xmreload", "xmfav", "xmminus1", "xmdellist", "xmreset", "xmmute", "srreload",
    "srfav", "srminus1", "srdellist", "srreset", "srmute", "webforward", "webback", "webup", "webdown",
    "webhistory", "webfav", "webaddfav", "webhome", "webstop", "webzoom+", "webzoom-", "webzoom0",
    "gestureson", "gesturesoff", "mmdetach", "mmembed", "closewinamp", "startwinamp", "showcontrols",
    "hidecontrols", "debugon", "debugoff", "select", "select+", "selpl", "seldl", "selpb", "selcl", "plexec",
    "dlexec", "gotofirst", "gotolast", "up", "down", "rootmenu", "pgup", "pgdown", "back", "flashback",
    "browse", "flashbrowse", "prevdir", "nextdir", "reloadlist", "reloadlistex", "clearlist", "add1",
    "minus1", "enter", "backspace", "left", "right", "lefttoright", "righttoleft", "cleartext"};
  return kWords;
}

// An entry is field 0 without its ";": "SetVol;50" splits into "SetVol" and "50", and the first is
// compared as "setvol". Some entries, such as "mute", "vol+", "reply" and "add1", are also in the
// dispatcher's list. That is no duplicate to remove, since the bare word and the verb with fields
// go to different tables.
const std::vector<std::string_view>& ArgsVerbIndex() {
  // The order is part of what the header promises, so sorting the list would break it.
  static const std::vector<std::string_view> kVerbs = {
    "load", "plugin", "menu", "run", "runq", "runw", "runqw", "endplugin", "mm", "preset", "switchlabel",
    "switchbutton", "setbutton", "setbuttonid", "setlabel", "setlabelcode", "setlabelcodeid", "seekto",
    "seek", "say", "talk", "setind", "sendmsg", "searchfiles", "showwindow", "activate", "settopmost",
    "transparent", "sendkey", "closewindow", "xmchan", "srchan", "dial_rozed", "rozed_dial", "reply",
    "fmpreset", "setbalance", "setvol", "setvolume", "vol+", "vol-", "loadimg", "ldimg", "loadlist",
    "addtolist", "skipto", "skiptodesc", "setlist", "mute", "plformat", "dlformat", "weburl", "savelist",
    "xmfav", "srfav", "setflashvar", "setvar", "eval", "setvarbycode", "setvarbyind", "setvarfrom", "byvar",
    "byind", "car2pc", "savetoini", "savetoskin", "writetofile", "addtofile", "osktovar", "osktoini",
    "osktoskin", "numosktovar", "numosktoini", "numosktoskin", "osktocmd", "numosktocmd", "osktext", "wait",
    "showflash", "showlabel", "effect", "setpath", "addng", "delng", "player", "hdsub", "add1", "clclear",
    "cladd", "cldel", "clset", "clsave", "clload", "rtune", "dimmer", "xmmute", "srmute", "phidon",
    "phidoff", "setgamma", "setskin", "playsound", "reloadscreen", "unloadscreen", "preload", "setsource",
    "pluginmgr", "screenshot"};
  return kVerbs;
}

}  // namespace dw
