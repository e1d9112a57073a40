#pragma once
// The plug-in manager: finds plug-in libraries in the plug-ins folder,
// creates one object from each, switches it on and keeps it in the plug-in
// table (`PluginHost`, which the dispatcher and the resolvers ask). What it
// does for the screens and the labels is here too.
#include <memory>
#include <string>

namespace dw {

class SkinForm;
class PluginHost;
class PluginObject;
enum class PluginCall;

// Puts the plug-in manager in the places the skin loader, a skin switch and
// a skin's plug-in lines call it.
void InstallPluginManager();

// Fills the screen's browser list with the loaded plug-ins and sets the
// variable of the selected plug-in's name.
void ListPlugins(SkinForm& screen);

// The answer to a "pluginmgr|" label code ("pluginmgr|" key "|" plug-in
// name, lower-cased): the count of loaded plug-ins, a plug-in's load type,
// status or properties; "" for other keys or an unknown plug-in.
std::string PluginLabelText(const std::string& text);

// The state of a "pluginmgr|" indicator code ("pluginmgr|" key "|" name,
// lower-cased, exactly three fields): whether the plug-in is active or
// loaded, "True" or "False"; "" for anything else.
std::string PluginIndicatorState(const std::string& code);

// The position (from 1) of the plug-in whose lower-case name is name,
// compared exactly; -1 when none.
int FindPlugin(const std::string& name);

// Lets go of the skin's plug-ins (all false), or of every plug-in (all
// true). The global ones keep their places and flags; the libraries stay
// loaded; the "plugin001" variables stay as they are.
void UnloadPlugins(bool all);

// When a skin's main menu loads: the plug-ins installed for that skin, in
// "skins/<skin folder's name>/" of the plug-ins folder, with the load type
// "SkinDir". Libraries in the skin folder itself are named and not opened.
void LoadSkinDirPlugins();

// A plug-in a skin line names ("X,name"): a plug-in name, never a path, its
// library "name.so" or "libname.so" in "single/" of the plug-ins folder.
// Unless one of that name is loaded already; a plug-in that cannot be
// created gets one "Error loading" line.
void LoadPlugin(const std::string& name, const std::string& loadType);

// The plug-in table of the running App, made on first use (a table of
// another kind in its place is replaced).
PluginHost& ThePluginHost();

// At start-up: every plug-in below the folder the variable "pluginspath"
// names, with the load type "Global".
void LoadGlobalPlugins();

// Loads every library with that extension (".so") in folder, in name order,
// then the folder's subfolders likewise. The folder must be the plug-ins
// folder or lie below it. Directly below the plug-ins folder, "skins" and
// "single" are not global plug-ins' folders and are left to the skins.
void ScanForPlugins(const std::string& loadType, const std::string& folder, const std::string& extension);

// Whether a plug-in of that name (any case) is in the table; when it is, the
// duplicate warning is logged.
bool IsPluginLoaded(const std::string& name);

// Appends a created plug-in to the table, active, names it in the variable
// "plugin" and its position in three digits, switches it on and gives it
// its data folder. One that crashed a former run in a call goes in
// inactive, neither switched on nor given its folder.
void AddPlugin(std::unique_ptr<PluginObject> object, const std::string& name, const std::string& loadType);

// At start-up, before any plug-in is loaded: reads what crashed the former
// runs ("plugins-crashed" in the cache folder) and starts guarding the calls
// into plug-ins with the settings `pluginhangwarn` and `pluginhanglimit`.
void StartPluginGuardForRun();

// Switching on a plug-in kept out because it crashed a former run: gives it
// its folder (Initialize) and switches it on, and forgets the crash. False
// when the plug-in at that position carries no such mark. enabled, when
// given, gets what the Enabled call came to.
bool SwitchOnCrashMarkedPlugin(int index, PluginCall* enabled = nullptr);

// Creates a plug-in object by its name ("hello.DWExtension", any case) from
// the libraries the scans found. nullptr when none can be created; then
// why says what is wrong with the library, or is "" when no library of that
// name was found.
std::unique_ptr<PluginObject> CreatePluginObject(const std::string& progId, std::string& why);

}  // namespace dw
