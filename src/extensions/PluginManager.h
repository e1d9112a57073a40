#pragma once
// The plug-in manager: finds plug-in libraries in the plug-ins folder,
// creates one object from each, switches it on and keeps it in the plug-in
// table (`PluginHost`, which the dispatcher and the resolvers ask). What it
// does for the screens and the labels is here too.
#include <memory>
#include <string>

namespace dw {

class frmSkin;
class PluginHost;
class PluginObject;

// Fills the screen's browser list with the loaded plug-ins and sets the
// variable of the selected plug-in's name.
void plgmgr_ListPlugins(frmSkin& screen);

// The answer to a "pluginmgr|" label code ("pluginmgr|" key "|" plug-in
// name, lower-cased): the count of loaded plug-ins, a plug-in's load type,
// status or properties; "" for other keys or an unknown plug-in.
std::string plgmgr_GetInfo(const std::string& text);

// The plug-in table of the running App, made on first use (a table of
// another kind in its place is replaced).
PluginHost& ThePluginHost();

// At start-up: every plug-in below the folder the variable "pluginspath"
// names, with the load type "Global".
void plgmgr_LoadGlobalPlugins();

// Loads every library with that extension (".so") in folder, in name order,
// then the folder's subfolders likewise. The folder must be the plug-ins
// folder or lie below it. Directly below the plug-ins folder, "skins" and
// "single" are not global plug-ins' folders and are left to the skins.
void plgmgr_ScanFolder(const std::string& loadType, const std::string& folder, const std::string& extension);

// Whether a plug-in of that name (any case) is in the table; when it is, the
// duplicate warning is logged.
bool plgmgr_IsLoaded(const std::string& name);

// Appends a created plug-in to the table, active, names it in the variable
// "plugin" and its position in three digits, switches it on and gives it
// its data folder.
void plgmgr_AddPlugin(std::unique_ptr<PluginObject> object, const std::string& name, const std::string& loadType);

// Creates a plug-in object by its name ("hello.DWExtension", any case) from
// the libraries the scans found. nullptr when none can be created; then
// why says what is wrong with the library, or is "" when no library of that
// name was found.
std::unique_ptr<PluginObject> CreatePluginObject(const std::string& progId, std::string& why);

}  // namespace dw
