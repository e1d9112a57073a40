#pragma once
// A touch list on a shown screen form of a headless platform, with a record
// of the events it delivers and helpers to build folders on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "touchlist/TouchList.h"

namespace dw::test {

class TouchListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = &platform.MakeForm(platform::Rect{0, 0, 800, 480}, 0, "frmSkin");
    list = &screen->Add<TouchList>("DL");
    list->SetBounds(0, 0, 400, 300);
    Record(*list);
  }

  // Every event the list raises, as its tag.
  void Record(TouchList& l) {
    l.Events.Click = [this](int32_t i) { raised.push_back("CLCK" + std::to_string(i)); };
    l.Events.DBLClick = [this](int32_t i) { raised.push_back("DBCK" + std::to_string(i)); };
    l.Events.MouseDown = [this](int32_t i) { raised.push_back("MDWN" + std::to_string(i)); };
    l.Events.SelClick = [this](int32_t i) { raised.push_back("SCLK" + std::to_string(i)); };
    l.Events.Scrolled = [this] { raised.push_back("SCRL"); };
    l.Events.Flick = [this](bool leftRight) { raised.push_back(leftRight ? "Flick(true)" : "Flick(false)"); };
  }

  // One turn of the event loop after a millisecond.
  void Tick() {
    platform.Clock().Advance(std::chrono::milliseconds(1));
    platform.Loop().DoEvents();
  }

  std::vector<std::string> Queued() const {
    return std::vector<std::string>(list->QueuedEvents().begin(), list->QueuedEvents().end());
  }
  // Starts delivery and hands out whatever is queued; forgets what was raised.
  void Flush() {
    list->MakeTransparent(0, 0);
    for (int i = 0; i < 1000 && !list->QueuedEvents().empty(); ++i) Tick();
    raised.clear();
  }

  std::vector<std::string> Rows() const { return list->Items(); }

  // Hands out every queued event (delivery already started).
  void Drain() {
    for (int i = 0; i < 1000 && !list->QueuedEvents().empty(); ++i) Tick();
    raised.clear();
  }
  // Selects the row showing text and goes in; a failure when none shows it.
  bool Open(const std::string& shown) {
    for (size_t i = 0; i < list->Items().size(); ++i) {
      if (list->GetDesc(static_cast<int32_t>(i)) == shown) {
        list->SetValue(static_cast<int32_t>(i));
        Drain();
        return list->GoIn();
      }
    }
    ADD_FAILURE() << "no row shows " << shown;
    return false;
  }
  // The texts the rows show.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= list->Max(); ++i) out.push_back(list->GetDesc(i));
    return out;
  }

  void AddItems(int n) {
    for (int i = 0; i < n; ++i) list->AddItem("item" + std::to_string(i));
  }

  // Makes a folder (and its parents) under the scratch folder.
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(dir / relative);
    return dir.Path() + relative + "/";
  }

  platform::Form* screen = nullptr;
  TouchList* list = nullptr;
  std::vector<std::string> raised;
  TempDir dir;
};

}  // namespace dw::test
