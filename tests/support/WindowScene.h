#pragma once
// A fresh App on the headless platform whose window registry has all three
// kinds of window: our forms, a fake X server's windows (FakeWindows, as
// the X back end) and windows announced on a real bus in a scratch folder.
// Handles are the registry's: X() and Form() make them from ids.
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/BusClient.h"
#include "platform/bus/BusServer.h"
#include "platform/windows/WindowRegistry.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "support/AppFixture.h"
#include "support/FakeWindows.h"
#include "support/TempDir.h"

namespace dw::test {

// Base is AppTest or a fixture made on it (the dispatcher's CommandTest).
template <class Base = AppTest>
class WindowScene : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    auto fake = std::make_unique<FakeWindows>();
    x = fake.get();
    appwindows::WindowList().SetBackEnd(platform::WindowKind::X11, std::move(fake));
  }
  void TearDown() override {
    clients.clear();
    Base::TearDown();
  }

  static platform::WindowHandle X(std::uint64_t id) {
    return platform::MakeWindowHandle(platform::WindowKind::X11, id);
  }
  static platform::WindowHandle Form(const platform::Form& f) { return f.Handle().id; }

  // A shown form of ours with that class and caption.
  platform::Form& AddForm(const std::string& className, const std::string& caption) {
    platform::Form& f = this->platform.Desktop().CreateForm(className, caption);
    f.SetBounds(0, 0, 50, 50);
    f.Show();
    return f;
  }

  // The program's bus, opened on first use, in the test's scratch folder.
  platform::BusServer& Bus() {
    if (!app().com.Bus) {
      ::chmod(dir.Path().c_str(), 0700);
      std::string why;
      app().com.Bus = platform::BusServer::Open(this->platform.Loop(), dir / "bus", {}, {}, &why);
      EXPECT_TRUE(app().com.Bus) << why;
    }
    return *app().com.Bus;
  }
  // A program that announces a window on the bus; answers its handle.
  platform::WindowHandle Announce(const std::string& className, const std::string& caption) {
    Bus();
    auto client = std::make_unique<platform::BusClient>();
    EXPECT_TRUE(client->Connect(dir / "bus"));
    const std::size_t before = Bus().Windows().size();
    client->Send(platform::MakeAnnounce(className, caption));
    Pump([&] { return Bus().Windows().size() > before; });
    clients.push_back(std::move(client));
    const auto windows = Bus().Windows();
    return windows.empty() ? 0 : platform::MakeWindowHandle(platform::WindowKind::Bus, windows.back());
  }
  // The actions the i-th announced program was told, in order (acks skipped).
  std::vector<std::string> Told(std::size_t i) {
    std::vector<std::string> out;
    Pump([] { return false; }, std::chrono::milliseconds(30));
    while (auto p = clients.at(i)->Receive(std::chrono::milliseconds(0)))
      if (p->kind == platform::BusKind::Action) out.push_back(p->bytes);
    return out;
  }
  // What the i-th announced program received, in order: the actions, and
  // the texts sent to it as copy-data (acks skipped).
  std::vector<std::string> Heard(std::size_t i) {
    std::vector<std::string> out;
    Pump([] { return false; }, std::chrono::milliseconds(30));
    while (auto p = clients.at(i)->Receive(std::chrono::milliseconds(0)))
      if (p->kind == platform::BusKind::Action || p->kind == platform::BusKind::CopyData) out.push_back(p->bytes);
    return out;
  }
  // Runs the loop until done or limit (real time).
  void Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      this->platform.Loop().DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  FakeWindows* x = nullptr;
  TempDir dir;
  std::vector<std::unique_ptr<platform::BusClient>> clients;
};

using WindowSceneTest = WindowScene<AppTest>;

}  // namespace dw::test
