// Finding, creating and adding the plug-ins of the plug-ins folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <dashwright/dw_plugin.h>

#include "extensions/PluginGuard.h"
#include "extensions/PluginHost.h"
#include "extensions/PluginLibraries.h"
#include "extensions/PluginManager.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

constexpr const char* kPluginClassName = "DWExtension";
constexpr const char* kPluginWarning = "WARNING! Plugin Manager: ";
// Folders below the plug-ins folder deeper than this are not looked into.
constexpr int kMaxPluginFolderDepth = 16;
// A library names at most this many classes; a manifest is at most this big.
constexpr size_t kMaxPluginClasses = 64;
constexpr off_t kMaxPluginManifestBytes = 64 * 1024;

void PluginLog(const std::string& text) { WriteDebugLog("Plugin Manager: " + text); }

// What the former runs' crashes left in "plugins-crashed", read at start-up.
PluginCrashMarks& FormerPluginCrashes() {
  static PluginCrashMarks marks;
  return marks;
}

std::string PluginCrashFile() { return CachePath("plugins-crashed"); }
void PluginWarning(const std::string& text) { WriteDebugLog(kPluginWarning + text); }

// A library's name becomes a folder name and a variable's value: 1 to 64
// letters, digits, "_", "-" and ".", and not "." or "..".
bool ValidPluginName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// What a library says of itself: from its dw_plugin_info, or from the text
// manifest beside it ("<stem>.tlb": "library=" and "class=" lines).
struct PluginDescription {
  std::string library;
  std::vector<std::string> classes;
  uint32_t abi = 0;  // 0: not said (a manifest); the created object's table tells
  bool fromManifest = false;
};

std::optional<PluginDescription> DescribeFromLibrary(void* handle) {
  const dw_plugin_about* about = PluginLibraryAbout(handle);
  if (!about) return std::nullopt;
  PluginDescription d;
  d.abi = about->abi;
  d.library = PluginText(about->library);
  // The layout past the version and the name is that version's own.
  if (about->abi != DW_PLUGIN_ABI) return d;
  for (size_t i = 0; about->class_names && about->class_names[i] && i < kMaxPluginClasses; ++i)
    d.classes.push_back(PluginText(about->class_names[i]));
  return d;
}

std::optional<PluginDescription> DescribeFromManifest(const std::string& libraryPath) {
  const std::string manifest = libraryPath.substr(0, libraryPath.size() - 3) + ".tlb";
  struct stat st{};
  if (stat(manifest.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size > kMaxPluginManifestBytes) {
    PluginWarning(manifest + " is larger than 64 KiB; not read.");
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> lines = text::ReadLines(manifest);
  if (!lines) return std::nullopt;
  PluginDescription d;
  d.fromManifest = true;
  size_t number = 0;
  for (const std::string& raw : *lines) {
    ++number;
    const std::string_view line = text::TrimSpaces(raw);
    if (line.empty() || line.front() == '#') continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string_view::npos ? "" : text::ToLower(text::TrimSpaces(line.substr(0, eq)));
    const std::string value = eq == std::string_view::npos ? "" : std::string(text::TrimSpaces(line.substr(eq + 1)));
    if (key == "library") d.library = value;
    else if (key == "class" && d.classes.size() < kMaxPluginClasses) d.classes.push_back(value);
    else PluginWarning(manifest + " line " + std::to_string(number) + " is not understood: " + std::string(line));
  }
  return d;
}

std::string InterfaceMismatch(const std::string& file, uint32_t abi) {
  return file + " is built for plug-in interface " + std::to_string(abi) + "; this program has interface " +
         std::to_string(DW_PLUGIN_ABI) + ".";
}

// The entries of a folder in name order (bytes compared: the same on every
// run, whatever order the file system lists them in). Empty when it cannot
// be listed.
std::vector<std::string> SortedFolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool HasPluginExtension(const std::string& name, const std::string& extension) {
  return name.size() > extension.size() && text::IEquals(name.substr(name.size() - extension.size()), extension);
}

struct PluginScan {
  std::string loadType;
  std::string extension;
  std::string root;  // the plug-ins folder, no trailing "/"
};

// A library file opened and asked what it is; refused and loadError say
// why it was not loaded (as OpenPluginLibrary has them).
struct DescribedPluginLibrary {
  void* handle = nullptr;
  int guardSlot = -1;
  std::optional<PluginDescription> description;
  std::string refused;
  std::string loadError;
  bool aboutAnsweredNothing = false;  // its dw_plugin_info answered NULL
};

DescribedPluginLibrary OpenAndDescribePlugin(const std::string& file) {
  DescribedPluginLibrary out;
  // Loading runs the library's own start-up code, and its description is
  // its first call: both are the plug-in's loading.
  out.guardSlot = PluginGuardSlot(file);
  PluginLibraryOpen opened;
  {
    GuardedPluginCall call(out.guardSlot, PluginCallMember::Load);
    opened = OpenPluginLibrary(file);
    if (opened.handle) out.description = DescribeFromLibrary(opened.handle);
  }
  out.aboutAnsweredNothing = opened.handle && !out.description && PluginLibraryHasAbout(opened.handle);
  out.handle = opened.handle;
  out.refused = opened.refused;
  out.loadError = opened.loadError;
  // A library that describes itself nowhere is not a plug-in.
  if (out.handle && !out.description) out.description = DescribeFromManifest(file);
  return out;
}

std::string CrashedWhileLoading(const std::string& file) {
  return file + " crashed the program last time while loading; remove its line from plugins-crashed to try it again";
}

// The classes of a description this program may create: a library of
// another interface has none it can use, but is tried once so that its
// creation says why.
std::vector<std::string> UsablePluginClasses(const PluginDescription& d) {
  return d.abi == 0 || d.abi == DW_PLUGIN_ABI ? d.classes : std::vector<std::string>{kPluginClassName};
}

std::unique_ptr<PluginObject> CreateFromPluginLibrary(const PluginHost::Library& library, std::string& why) {
  if (library.abi != 0 && library.abi != DW_PLUGIN_ABI) {
    why = InterfaceMismatch(library.file, library.abi);
    return nullptr;
  }
  auto create = reinterpret_cast<dw_plugin_create_fn>(PluginLibraryCreate(library.handle));
  if (!create) {
    why = library.file + " has no dw_plugin_create.";
    return nullptr;
  }
  void* instance = nullptr;
  const dw_plugin_table* table = nullptr;
  int failed = 0;
  {
    GuardedPluginCall call(library.guardSlot, PluginCallMember::Create);
    failed = create(kPluginClassName, PluginHostCallbacks(), &instance, &table);
  }
  if (failed != 0 || !instance || !table) {
    why = library.file + " could not create its " + kPluginClassName + " (answer " + std::to_string(failed) + ").";
    return nullptr;
  }
  auto object = std::make_unique<PluginObject>(instance, table);
  object->SetGuardSlot(library.guardSlot);
  if (table->abi != DW_PLUGIN_ABI) {
    why = InterfaceMismatch(library.file, table->abi);
    return nullptr;  // the object is let go
  }
  return object;
}

void ScanPluginLibrary(const PluginScan& scan, const std::string& file) {
  if (FormerPluginCrashes().files.count(file)) {
    PluginWarning(CrashedWhileLoading(file));
    return;
  }
  DescribedPluginLibrary opened = OpenAndDescribePlugin(file);
  if (!opened.refused.empty()) {
    PluginWarning(file + " is " + opened.refused + "; not loaded.");
    return;
  }
  if (!opened.handle) {
    PluginWarning(file + " is not a library that can be loaded (" + opened.loadError + ").");
    return;
  }
  if (!opened.description) {
    // Without dw_plugin_info it is no plug-in; with one that says nothing
    // it is a broken one.
    if (opened.aboutAnsweredNothing) PluginWarning(file + " answers no description (dw_plugin_info gives NULL); not loaded.");
    return;
  }
  const PluginDescription& d = *opened.description;
  if (!ValidPluginName(d.library)) {
    PluginWarning(file + " names its library \"" + d.library +
                  "\", which is no plug-in name (1 to 64 letters, digits, \"_\", \"-\" or \".\"); not loaded.");
    return;
  }
  NamePluginGuardSlot(opened.guardSlot, d.library);
  PluginHost& host = ThePluginHost();
  host.Libraries.try_emplace(text::ToLower(d.library), PluginHost::Library{file, opened.handle, d.abi, opened.guardSlot});
  const std::string found = "Plugin Found: " + d.library + (d.fromManifest ? "(.NET)" : "");
  for (const std::string& name : UsablePluginClasses(d)) {
    if (name != kPluginClassName) continue;
    if (IsPluginLoaded(d.library)) continue;
    std::string why;
    std::unique_ptr<PluginObject> object = CreatePluginObject(d.library + "." + kPluginClassName, why);
    if (!object) {
      PluginLog(found + " plugin found but will be unable to create (most likely NOT registered)[skipped].");
      if (!why.empty()) PluginWarning(why);
      continue;
    }
    PluginLog(found);
    AddPlugin(std::move(object), d.library, scan.loadType);
  }
}

std::optional<std::string> RealFolder(const std::string& path);

// Whether path lies below folder (both real, without a trailing "/").
bool LiesBelow(const std::string& path, const std::string& folder) {
  if (folder == "/") return path != "/";
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// A library reached through a symbolic link is held to the folder rule
// where it really lies: its own folder, and each folder above it up to the
// plug-ins folder or to the first one that holds the plug-ins folder. Why
// it is not safe, or nullopt.
std::optional<std::string> LinkedLibraryUnsafe(const std::string& link, const std::string& root) {
  const std::optional<std::string> target = RealFolder(link);  // realpath: a file's too
  if (!target) return std::string("a link that leads nowhere");
  const std::string realRoot = RealFolder(root).value_or(root);
  const std::string own = ParentFolder(*target);
  for (std::string folder = own;; folder = ParentFolder(folder)) {
    const bool holdsRoot = LiesBelow(realRoot, folder);
    if (holdsRoot && folder != own) break;
    if (auto unsafe = PluginPathUnsafe(folder))
      return "a link to " + *target + ", whose folder " + folder + " is " + *unsafe;
    if (holdsRoot || folder == realRoot || folder == "/") break;
  }
  return std::nullopt;
}

void ScanPluginFolder(const PluginScan& scan, const std::string& folder, int depth) {
  const std::vector<std::string> names = SortedFolderEntries(folder);
  std::vector<std::string> subfolders;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) continue;
    // Symbolic links to folders are not followed: a link could lead back up.
    if (S_ISDIR(st.st_mode)) {
      const bool skinsOwn = folder == scan.root && (text::IEquals(name, "skins") || text::IEquals(name, "single"));
      if (!skinsOwn) subfolders.push_back(path);
      continue;
    }
    if (!HasPluginExtension(name, scan.extension)) continue;
    if (S_ISLNK(st.st_mode)) {
      if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (auto unsafe = LinkedLibraryUnsafe(path, scan.root)) {
        PluginWarning(path + " is " + *unsafe + "; not loaded.");
        continue;
      }
    }
    ScanPluginLibrary(scan, path);
  }
  for (const std::string& sub : subfolders) {
    if (auto unsafe = PluginPathUnsafe(sub)) {
      PluginWarning("the folder " + sub + " is " + *unsafe + "; nothing in it is loaded.");
      continue;
    }
    if (depth + 1 > kMaxPluginFolderDepth) {
      PluginWarning("the folder " + sub + " lies more than " + std::to_string(kMaxPluginFolderDepth) +
                    " folders deep; not scanned.");
      continue;
    }
    ScanPluginFolder(scan, sub, depth + 1);
  }
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> RealFolder(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

std::string PluginsFolder() {
  const ShellState& s = app().shell;
  return WithoutTrailingSlash(paths::MapDrive(s.Variables.Get("pluginspath").value_or(""), s.drivemap));
}

// The skin folder in use, without its trailing "/".
std::string CurrentSkinFolder() {
  const ShellState& s = app().shell;
  std::string skin = s.skinpath.empty() ? s.Variables.Get("skinpath").value_or("") : s.skinpath;
  return WithoutTrailingSlash(paths::MapDrive(skin, s.drivemap));
}

// The skin folder's own name ("car" for ".../skins/car"), as the folder
// really is called when the path takes a detour.
std::string SkinFolderName(const std::string& skin) {
  const std::string real = RealFolder(skin).value_or(skin);
  const size_t slash = real.rfind('/');
  std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
  if (name == "." || name == "..") name.clear();
  return name;
}

// A skin's "Plugins" folder and its subfolders may hold libraries; they
// are named in the log, one line each, and never opened.
constexpr int kMaxSkinLibraryLines = 64;

void ListSkinFolderLibraries(const std::string& folder, int depth, int& lines, int& more,
                             const std::string& installed) {
  std::vector<std::string> subfolders;
  for (const std::string& name : SortedFolderEntries(folder)) {
    const std::string path = folder + "/" + name;
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) continue;
    // A link back up would make a loop: links to folders are not followed.
    if (S_ISDIR(st.st_mode)) {
      subfolders.push_back(path);
      continue;
    }
    if (!HasPluginExtension(name, ".so")) continue;
    if (lines >= kMaxSkinLibraryLines) {
      ++more;
      continue;
    }
    ++lines;
    PluginLog(path + " not opened: install it in " + installed);
  }
  if (depth >= kMaxPluginFolderDepth) return;
  for (const std::string& sub : subfolders) ListSkinFolderLibraries(sub, depth + 1, lines, more, installed);
}

void ReportSkinFolderLibraries(const std::string& skin, const std::string& installed) {
  std::string own;
  for (const std::string& name : SortedFolderEntries(skin)) {
    if (!text::IEquals(name, "Plugins")) continue;
    struct stat st{};
    if (lstat((skin + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      own = skin + "/" + name;
      break;
    }
  }
  if (own.empty()) return;
  int lines = 0;
  int more = 0;
  ListSkinFolderLibraries(own, 0, lines, more, installed);
  if (more > 0)
    PluginLog(std::to_string(more) + " more libraries below " + own + " not opened: install them in " + installed);
}

// A name a skin line gave that is no plug-in name, as the log shows it:
// at most 80 bytes, never half a character.
std::string ShownRefusedName(const std::string& name) {
  constexpr size_t kShownNameBytes = 80;
  if (name.size() <= kShownNameBytes) return name;
  size_t n = kShownNameBytes;
  while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n) + "...";
}

// The library of a single plug-in in the "single" folder: "name.so", else
// "libname.so", either without regard to case; "" when neither is there.
std::string SinglePluginFile(const std::string& folder, const std::string& name) {
  const std::vector<std::string> entries = SortedFolderEntries(folder);
  for (const std::string& wanted : {name + ".so", "lib" + name + ".so"})
    for (const std::string& entry : entries)
      if (text::IEquals(entry, wanted)) return folder + "/" + entry;
  return {};
}

// Creates the single plug-in of that name from the "single" folder of the
// plug-ins folder; nullptr and why when it cannot.
std::unique_ptr<PluginObject> CreateSinglePlugin(const std::string& name, std::string& why) {
  if (!ValidPluginName(name)) {
    why = "not a plug-in name";
    return nullptr;
  }
  const std::optional<std::string> root = RealFolder(PluginsFolder());
  if (!root) {
    why = "there is no plug-ins folder " + PluginsFolder();
    return nullptr;
  }
  const std::string folder = *root + "/single";
  const std::string file = paths::FolderExists(folder) ? SinglePluginFile(folder, name) : std::string();
  if (file.empty()) {
    why = "no " + name + ".so or lib" + name + ".so in " + folder + "/";
    return nullptr;
  }
  // Whoever may change a folder on the way may put a library in it.
  for (const std::string& step : {*root, folder}) {
    if (auto unsafe = PluginPathUnsafe(step)) {
      why = "the folder " + step + " is " + *unsafe;
      return nullptr;
    }
  }
  struct stat st{};
  if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (auto unsafe = LinkedLibraryUnsafe(file, *root)) {
      why = file + " is " + *unsafe;
      return nullptr;
    }
  }
  if (FormerPluginCrashes().files.count(file)) {
    why = CrashedWhileLoading(file);
    return nullptr;
  }
  DescribedPluginLibrary opened = OpenAndDescribePlugin(file);
  if (!opened.refused.empty()) {
    why = file + " is " + opened.refused;
    return nullptr;
  }
  if (!opened.handle) {
    why = file + " is not a library that can be loaded (" + opened.loadError + ")";
    return nullptr;
  }
  if (!opened.description) {
    why = file + (opened.aboutAnsweredNothing ? " answers no description (dw_plugin_info gives NULL)"
                                              : " describes no plug-in");
    return nullptr;
  }
  const std::vector<std::string> classes = UsablePluginClasses(*opened.description);
  if (std::find(classes.begin(), classes.end(), kPluginClassName) == classes.end()) {
    why = file + " has no class " + kPluginClassName;
    return nullptr;
  }
  NamePluginGuardSlot(opened.guardSlot, name);
  const PluginHost::Library library{file, opened.handle, opened.description->abi, opened.guardSlot};
  std::unique_ptr<PluginObject> object = CreateFromPluginLibrary(library, why);
  // The object carries no reason of its own: say which file it came from.
  if (!object && why.empty()) why = file + " could not create its " + kPluginClassName;
  return object;
}

}  // namespace

void StartPluginGuardForRun() {
  const ShellState& s = app().shell;
  PluginGuardSettings settings;
  settings.crashFile = PluginCrashFile();
  settings.debugFile = DebugLogOn() ? LogFilePath("debug.txt") : std::string();
  settings.hangWarnSeconds = PluginGuardSeconds(s.Variables.Get("pluginhangwarn").value_or(""), 5);
  settings.hangLimitSeconds = PluginGuardSeconds(s.Variables.Get("pluginhanglimit").value_or(""), 0);
  FormerPluginCrashes() = ReadPluginCrashMarks(settings.crashFile);
  StartPluginGuard(settings);
}

PluginHost& ThePluginHost() {
  std::unique_ptr<PluginTable>& slot = app().command.Plugins;
  if (auto* host = dynamic_cast<PluginHost*>(slot.get())) return *host;
  slot = std::make_unique<PluginHost>();
  return static_cast<PluginHost&>(*slot);
}

void LoadGlobalPlugins() {
  PluginLog("loading Global Plugins...");
  try {
    StartPluginGuardForRun();
    // The table itself is made by the first library found: without plug-ins
    // the program has none, and its resolvers skip the plug-ins' turn.
    if (auto* host = dynamic_cast<PluginHost*>(app().command.Plugins.get())) host->GlobalPluginCount = 0;
    const std::string folder = PluginsFolder();
    if (!folder.empty() && paths::FolderExists(folder)) ScanForPlugins("Global", folder, ".so");
  } catch (const std::exception& error) {
    PluginLog(std::string("plgmgr_LoadGlobalPluginsError: ") + error.what());
    return;
  }
  PluginLog("loading Global Plugins Completed.");
}

void LoadSkinDirPlugins() {
  PluginLog("loading SkinDir Plugins...");
  try {
    const std::string skin = CurrentSkinFolder();
    const std::string name = SkinFolderName(skin);
    const std::string root = PluginsFolder();
    const std::string installed = root + "/skins/" + name;
    // Code that came with a skin is never run from the skin's folder: a
    // skin downloaded and chosen would run it at once.
    if (!skin.empty()) ReportSkinFolderLibraries(skin, installed + "/");
    if (!root.empty() && !name.empty() && paths::FolderExists(installed)) ScanForPlugins("SkinDir", installed, ".so");
  } catch (const std::exception& error) {
    PluginLog(std::string("plgmgr_LoadSkinDirPluginsError: ") + error.what());
    return;
  }
  PluginLog("loading SkinDir Plugins Completed.");
}

void LoadPlugin(const std::string& name, const std::string& loadType) {
  if (IsPluginLoaded(name)) return;
  std::string why;
  std::unique_ptr<PluginObject> object = CreateSinglePlugin(name, why);
  if (object) {
    AddPlugin(std::move(object), name, loadType);
    return;
  }
  const std::string shown = ValidPluginName(name) ? name : ShownRefusedName(name);
  if (why.ends_with('.')) why.pop_back();
  if (text::ToLower(loadType) == "menu.skin")
    PluginLog("Error loading (menu.skin): " + shown + " (" + why +
              ", check spelling of plugin, or its is COM registration missing.)");
  else
    PluginLog("Error loading (" + loadType + "): " + shown + " (" + why + ")");
}

void ScanForPlugins(const std::string& loadType, const std::string& folder, const std::string& extension) {
  const std::optional<std::string> root = RealFolder(PluginsFolder());
  const std::optional<std::string> start = RealFolder(folder);
  if (!root || !start) return;
  if (*start != *root && !start->starts_with(*root + "/")) {
    PluginWarning(folder + " is not in the plug-ins folder " + *root + "; nothing in it is loaded.");
    return;
  }
  // Whoever may change a folder on the way may put a library in it.
  std::string step = *root;
  for (;;) {
    if (auto unsafe = PluginPathUnsafe(step)) {
      PluginWarning("the folder " + step + " is " + *unsafe + "; nothing in it is loaded.");
      return;
    }
    if (step == *start) break;
    const size_t next = start->find('/', step.size() + 1);
    step = next == std::string::npos ? *start : start->substr(0, next);
  }
  const PluginScan scan{loadType, extension, *root};
  const int depth = static_cast<int>(std::count(start->begin() + static_cast<std::ptrdiff_t>(root->size()), start->end(), '/'));
  ScanPluginFolder(scan, *start, depth);
}

bool IsPluginLoaded(const std::string& name) {
  auto* host = dynamic_cast<PluginHost*>(app().command.Plugins.get());
  if (!host) return false;
  const std::string lower = text::ToLower(name);
  for (int i = 1; i <= host->Count(); ++i) {
    if (host->State(i)->Name != lower) continue;
    PluginLog("Warning loading " + name + " (Attempt load more then once, most likely duped in globals and/or in skin).");
    return true;
  }
  return false;
}

void AddPlugin(std::unique_ptr<PluginObject> object, const std::string& name, const std::string& loadType) {
  PluginHost& host = ThePluginHost();
  const std::string lowerType = text::ToLower(loadType);
  const auto marked = FormerPluginCrashes().names.find(text::ToLower(name));
  const bool crashMarked = marked != FormerPluginCrashes().names.end();
  host.Add(std::move(object), {lowerType, text::ToLower(name), !crashMarked, crashMarked});
  const int position = host.Count();
  if (lowerType == "global") ++host.GlobalPluginCount;
  char key[32];
  std::snprintf(key, sizeof key, "plugin%03d", position);
  app().shell.Variables.Set(key, text::ToLower(name));
  if (crashMarked) {
    // In the table, so the user sees it and can switch it on, but not called.
    PluginWarning(name + " crashed the program last time in " + marked->second + ": disabled until pluginmgr;enable|" +
                  text::ToLower(name));
    return;
  }
  if (host.Enabled(position, true) == PluginCall::Missing)
    PluginLog("Warning Plugin " + name + " does not support Enabled Method");
  if (host.Initialize(position, ProfileFilePath("Plugins/" + name + "/")) == PluginCall::Missing)
    PluginLog("Warning Plugin " + name + " does not support Initialize Method");
  PluginLog("Plugin loaded (" + loadType + "): " + name);
}

std::unique_ptr<PluginObject> CreatePluginObject(const std::string& progId, std::string& why) {
  why.clear();
  const size_t dot = progId.rfind('.');
  if (dot == std::string::npos || !text::IEquals(progId.substr(dot + 1), kPluginClassName)) return nullptr;
  PluginHost& host = ThePluginHost();
  const auto it = host.Libraries.find(text::ToLower(progId.substr(0, dot)));
  if (it == host.Libraries.end()) return nullptr;
  return CreateFromPluginLibrary(it->second, why);
}

bool SwitchOnCrashMarkedPlugin(int index, PluginCall* enabled) {
  PluginHost& host = ThePluginHost();
  PluginState* state = host.State(index);
  if (!state || !state->CrashMarked) return false;
  // It never got its folder: the call a load makes first.
  state->CrashMarked = false;
  state->Active = true;
  const std::string name = state->Name;
  host.Initialize(index, ProfileFilePath("Plugins/" + name + "/"));
  const PluginCall call = host.Enabled(index, true);
  if (enabled) *enabled = call;
  ForgetPluginCrash(PluginCrashFile(), name);
  FormerPluginCrashes().names.erase(name);
  return true;
}

}  // namespace dw
