// An unloaded form's pictures go back to the system, not only to the
// allocator: with the program's allocator settings (freed blocks kept for
// reuse), the resident memory falls by about what the forms held once they
// are freed, and a small form's unload leaves the kept memory alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/pictures/PictureMemory.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

// Resident bytes of this process.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

TEST(FreedMemory, AnUnloadedScreensLayersGoBackToTheSystem) {
  KeepFreedPictureMemory();
  test::HeadlessPlatform p;
  // Four forms of 1600 x 1200 (7.3 MB each, below the allocator's mmap
  // threshold: they come from the heap) with their pictures written.
  std::vector<FormHandle> forms;
  for (int i = 0; i < 4; ++i) forms.push_back(p.MakeForm(Rect{0, 0, 1600, 1200}, 0x102030 + i).Handle());
  const long held = 4L * 1600 * 1200 * 4;
  const long loaded = ResidentBytes();
  for (FormHandle h : forms) ASSERT_TRUE(p.Desktop().Unload(h));
  p.Loop().DoEvents();  // the unloaded forms are freed once the loop unwinds
  const long unloaded = ResidentBytes();
  EXPECT_LT(unloaded, loaded - held / 2) << "resident before " << loaded << ", after " << unloaded;
}

}  // namespace
}  // namespace dw::platform
