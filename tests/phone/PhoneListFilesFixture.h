#pragma once
// The phone list files' tests: a scratch folder holding the list files, the
// read cap back at its real value around each case, and a link start there.
#include <cstdint>
#include <string>

#include "phone/PhoneListFiles.h"
#include "phone/state/InitPhoneLink.h"
#include "phone/state/PhoneStateFixture.h"

namespace dw::test {

class PhoneListFilesFixture : public PhoneStateTest {
 protected:
  void SetUp() override {
    PhoneStateTest::SetUp();
    PhoneListFileCap = kRealListFileCap;
  }
  void TearDown() override {
    PhoneListFileCap = kRealListFileCap;
    PhoneStateTest::TearDown();
  }

  // A link start with the list files in the scratch folder.
  void StartLink(const std::string& encoding = "UTF-8") { StartLinkIn(dir.Path(), encoding); }
  // The same with the list files in `folder`.
  void StartLinkIn(const std::string& folder, const std::string& encoding = "UTF-8") {
    app().shell.phonelistspath = folder;
    app().shell.phonebooksencoding = encoding;
    InitPhoneLink();
  }

  static constexpr uint64_t kRealListFileCap = uint64_t{256} << 20;
};

}  // namespace dw::test
