#pragma once
// The plug-in table: the loaded plug-in objects, each with its state record,
// in the order they were loaded (global ones first). It is the table the
// dispatcher, the label, slider and indicator resolvers and the screens ask.
// Every call into a plug-in goes through a trampoline that lets no exception
// out; a member the plug-in lacks, or a call it reports as failed, is no
// answer and leaves the caller's variables as they were.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/PluginTable.h"

struct dw_plugin_table;
struct dw_plugin_host;

namespace dw {

struct PluginState {
  std::string LoadType;  // "global", "skindir" or "menu.skin"
  std::string Name;      // lower case
  bool Active = true;
  // It crashed the program in a call on a former run: it was created but not
  // switched on nor given its folder, which switching it on must do first.
  bool CrashMarked = false;
};

// One created plug-in object. Destroying it lets the plug-in free it.
class PluginObject {
 public:
  PluginObject(void* instance, const dw_plugin_table* table);
  ~PluginObject();
  PluginObject(const PluginObject&) = delete;
  PluginObject& operator=(const PluginObject&) = delete;

  void* Instance() const { return instance_; }
  const dw_plugin_table* Table() const { return table_; }
  // Where a crash or a hang in its calls is named (PluginGuard); -1: not.
  int GuardSlot() const { return guardSlot_; }
  void SetGuardSlot(int slot) { guardSlot_ = slot; }

 private:
  void* instance_;
  const dw_plugin_table* table_;
  int guardSlot_ = -1;
};

// What a call of a member without an answer came to.
enum class PluginCall { Done, Missing, Failed };

class PluginHost final : public PluginTable {
 public:
  PluginHost();
  ~PluginHost() override;

  // The state record at a position from 1; nullptr outside the table.
  PluginState* State(int index);
  const PluginState* State(int index) const;
  // Appends a plug-in; its position is the new Count().
  void Add(std::unique_ptr<PluginObject> object, PluginState state);
  // Lets go of the plug-ins after position count, the last first; the
  // libraries stay loaded. While a plug-in call is on the stack (a plug-in
  // ran a command that unloads plug-ins, perhaps itself) they are let go
  // later: when the event loop has unwound with no plug-in call left, or at
  // the next change of the table.
  void Truncate(int count);

  int GlobalPluginCount = 0;

  // The libraries the scans found, by library name in lower case: what a
  // plug-in is created from by its name ("hello.DWExtension"). The first
  // library found under a name keeps it.
  struct Library {
    std::string file;
    void* handle = nullptr;
    uint32_t abi = 0;  // the interface it says it has; 0 when it does not say
    int guardSlot = -1;  // where its crashes are named
  };
  std::map<std::string, Library> Libraries;

  // The manager's calls, made whatever the active flag.
  PluginCall Enabled(int index, bool flag);
  PluginCall Initialize(int index, const std::string& path);
  std::optional<std::string> Properties(int index, const std::string& key);

  int Count() const override;
  bool IsActive(int index) const override;
  std::string Name(int index) const override;
  int processcommand(int index, std::string& command, ScreenHandle& screen) override;
  void IndicatorClick(int index, std::string& code) override;
  std::string returnlabel(int index, std::string& code, std::string& format) override;
  int32_t ReturnSlider(int index, std::string& code) override;
  std::string ReturnIndicator(int index, std::string& code) override;
  std::string ReturnIndicatorEx(int index, std::string& code) override;
  void SetSlider(int index, std::string& code, int32_t& value, bool& down) override;

 private:
  struct Entry {
    std::unique_ptr<PluginObject> object;
    PluginState state;
  };
  const PluginObject* Object(int index) const;
  // Frees the objects let go during a plug-in call, unless one is still on
  // the stack.
  void ReleaseLetGo();
  std::vector<Entry> entries_;  // position 1 is entries_[0]
  // Objects let go during a plug-in call, freed when the loop unwinds (or
  // with the table).
  std::shared_ptr<std::vector<std::unique_ptr<PluginObject>>> released_ =
      std::make_shared<std::vector<std::unique_ptr<PluginObject>>>();
};

// The text a plug-in may leave in a variable: at most 64 KiB, valid UTF-8
// (a byte that starts no valid sequence becomes U+FFFD), never a partial
// character at the cut. Reads at most a little over 64 KiB of value.
std::string PluginText(const char* value);

// The program's side of the interface, handed to every plug-in it creates:
// set_text, the debug log, running commands, label values.
const dw_plugin_host* PluginHostCallbacks();

}  // namespace dw
