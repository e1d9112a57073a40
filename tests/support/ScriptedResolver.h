#pragma once
// A host-name resolver for socket tests: answers the test sets per name
// (any other name is not found), and names held on their worker thread until
// the test lets them go. Installed for the object's lifetime; on the way out
// it lets every held look-up go and waits for the workers to end.
#include <arpa/inet.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "phone/socket/SocketSupport.h"

namespace dw::test {

class ScriptedResolver {
 public:
  struct Script {
    std::map<std::string, socketsupport::HostAnswer> answers;
    std::map<std::string, bool> held;
    std::mutex mutex;
    std::condition_variable released;
    std::atomic<int> asked{0};
  };

  ScriptedResolver() : script_(std::make_shared<Script>()) {
    socketsupport::SetHostResolver([script = script_](const std::string& name) {
      ++script->asked;
      std::unique_lock lock(script->mutex);
      script->released.wait(lock, [&] { return !script->held[name]; });
      auto it = script->answers.find(name);
      if (it != script->answers.end()) return it->second;
      socketsupport::HostAnswer none;
      none.lookupError = EAI_NONAME;
      return none;
    });
  }
  ~ScriptedResolver() {
    ReleaseAll();
    socketsupport::SetHostResolver(nullptr);
    WaitForWorkers();
  }

  void Answer(const std::string& name, const char* dotted, const std::string& official) {
    socketsupport::HostAnswer a;
    a.address = ::inet_addr(dotted);
    a.officialName = official;
    std::lock_guard lock(script_->mutex);
    script_->answers[name] = a;
  }
  void Fail(const std::string& name, int eaiError) {
    socketsupport::HostAnswer a;
    a.lookupError = eaiError;
    std::lock_guard lock(script_->mutex);
    script_->answers[name] = a;
  }
  void Hold(const std::string& name) {
    std::lock_guard lock(script_->mutex);
    script_->held[name] = true;
  }
  void Release(const std::string& name) {
    {
      std::lock_guard lock(script_->mutex);
      script_->held[name] = false;
    }
    script_->released.notify_all();
  }
  void ReleaseAll() {
    {
      std::lock_guard lock(script_->mutex);
      for (auto& [name, held] : script_->held) held = false;
    }
    script_->released.notify_all();
  }
  int Asked() const { return script_->asked.load(); }

  // Waits (a bounded while) until every worker thread has finished.
  static bool WaitForWorkers() {
    for (int i = 0; i < 5000 && socketsupport::LookupsRunning() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return socketsupport::LookupsRunning() == 0;
  }

 private:
  std::shared_ptr<Script> script_;
};

}  // namespace dw::test
