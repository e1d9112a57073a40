// Pixel probes recorded from the drawing code as it stood before the pixel
// loops moved to pixman, kept so that any later change to a blit path shows
// up as a changed pixel. Smooth (bilinear or area) paths may round one step
// differently per channel; every other path must match exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "draw/GdiWrapper.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/Blit.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/Form.h"
#include "skin/ScaledBlits.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

using platform::Rect;
using platform::Surface;

// A pixel position, in the 800 x 480 surface of the stretch test or in the display frame of the
// skin test.
struct Probe {
  int x, y;
};
// Corners, the edges between the source pixels and a few points inside.
const std::vector<Probe> kProbes = {{0, 0},     {199, 119}, {200, 120}, {399, 239}, {400, 240},
                                    {401, 241}, {600, 360}, {799, 479}, {123, 456}, {777, 3}};

// One recorded row, found by its path text. The length of pixels depends on the test: ten probes
// plus one pixel for a 1 x 1 source, ten plus four for 2 x 2, and twice nine for the skin rows.
struct Expected {
  std::string path;
  bool smooth;                     // bilinear or area filtering: one step per channel may differ
  std::vector<uint32_t> pixels;    // at kProbes, then the picture scaled back to 2 x 2
};

// When DW_PRINT_PROBES is set the test prints what it measured as table rows.
bool Printing() { return std::getenv("DW_PRINT_PROBES") != nullptr; }

// Writes a row in the very syntax of the tables below, so that the output can be pasted in when a
// change of pixels is intended.
void PrintRow(const std::string& path, bool smooth, const std::vector<uint32_t>& got) {
  std::printf("      {\"%s\", %s, {", path.c_str(), smooth ? "true" : "false");
  for (size_t i = 0; i < got.size(); ++i) std::printf("%s0x%08Xu", i ? ", " : "", got[i]);
  std::printf("}},\n");
}

// Compares the four bytes one by one, alpha included. They are made signed before the subtraction,
// because 0x89 minus 0x8A in unsigned arithmetic would wrap to a huge value instead of giving -1.
bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 32; s += 8) {
    const int d = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

void Check(const Expected& e, const std::vector<uint32_t>& got) {
  if (Printing()) return PrintRow(e.path, e.smooth, got);
  // The size is asserted first because the loop indexes both vectors by the length of got. A
  // failed ASSERT leaves only this function, so the caller goes on with its next path.
  ASSERT_EQ(got.size(), e.pixels.size()) << e.path;
  for (size_t i = 0; i < got.size(); ++i) {
    if (e.smooth)
      EXPECT_TRUE(Near(got[i], e.pixels[i])) << e.path << " probe " << i << std::hex << ": " << got[i] << " vs "
                                             << e.pixels[i];
    else
      EXPECT_EQ(got[i], e.pixels[i]) << e.path << " probe " << i;
  }
}

// A picture of 2 x 2 distinct colours, or 1 x 1.
Surface Source(int side) {
  Surface s(side, side);
  // The colours fill row by row: top left, top right, bottom left, bottom right; a 1 x 1 picture
  // uses just the first. The second, 1E8CDC, is also the key of the ColourKeyBlit paths, so there
  // the top right quarter keeps the grey ground, as the probe at (777,3) shows.
  const uint32_t colours[4] = {0xFFC81E3Cu, 0xFF1E8CDCu, 0xFF50B428u, 0xFFF0F0A0u};
  for (int i = 0; i < side * side; ++i) s.SetPixel(i % side, i / side, colours[i]);
  return s;
}
// The same with alpha, premultiplied.
Surface AlphaSource(int side) {
  Surface s(side, side);
  // Premultiplied means no colour byte exceeds its alpha; keep to that when changing these. Over
  // grey 0x80 the first pixel gives red 0x64 + 0x80 * 127 / 255 = 0x64 + 0x40 = 0xA4, and green
  // and blue 0x1E + 0x40 = 0x5E, the FFA45E5E of the blend rows. The third pixel is fully
  // transparent and leaves the ground as it is.
  const uint32_t colours[4] = {0x80641E1Eu, 0xFF1E8CDCu, 0x00000000u, 0x40303030u};
  for (int i = 0; i < side * side; ++i) s.SetPixel(i % side, i / side, colours[i]);
  return s;
}

using Blitter = std::function<void(platform::SurfaceView, const Rect&, platform::ConstSurfaceView, const Rect&)>;

// The source stretched to 800 x 480 over a grey ground, probed, then that
// result scaled back to the source's size over grey and read whole.
std::vector<uint32_t> UpAndBack(const Surface& src, const Blitter& blit) {
  // The ground is grey rather than black so that a skipped or partly blended pixel can be told
  // from one that was copied.
  Surface big(800, 480, 0xFF808080u);
  blit(big, Rect{0, 0, 800, 480}, src, src.Bounds());
  std::vector<uint32_t> got;
  // The source pixels of the 2 x 2 picture meet between 399 and 400 across and between 239 and 240
  // down. Nearest therefore jumps from C81E3C at (399,239) to F0F0A0 at (400,240), while smooth
  // gives almost the same mixture at both, 899378 and 8A9478.
  for (const Probe& p : kProbes) got.push_back(big.Pixel(p.x, p.y));
  Surface back(src.Width(), src.Height(), 0xFF808080u);
  // The way back starts from the result of the way up, so its effects add up. At opacity 100, red
  // 0xC8 over 0x80 becomes 128 + 72 * 100 / 255 = 0x9C, and blending that over fresh grey gives
  // 128 + 28 * 100 / 255 = 0x8B, the last pixel of that row.
  blit(back, back.Bounds(), big, big.Bounds());
  // Rows run outside and columns inside, so the last values of a row are in the order of the
  // source's colour list.
  for (int y = 0; y < back.Height(); ++y)
    for (int x = 0; x < back.Width(); ++x) got.push_back(back.Pixel(x, y));
  return got;
}

// clang-format off
const std::vector<Expected> kStretchTable = {
      {"BlendPremultiplied nearest plain 1", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"BlendPremultiplied nearest alpha 1", false, {0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu}},
      {"BlendPremultiplied nearest plain 2", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF1E8CDCu, 0xFFC81E3Cu, 0xFF1E8CDCu, 0xFF50B428u, 0xFFF0F0A0u}},
      {"BlendPremultiplied nearest alpha 2", false, {0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFF909090u, 0xFF909090u, 0xFF909090u, 0xFF909090u, 0xFF808080u, 0xFF1E8CDCu, 0xFFA45E5Eu, 0xFF1E8CDCu, 0xFF808080u, 0xFF909090u}},
      {"BlendPremultiplied smooth plain 1", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"BlendPremultiplied smooth alpha 1", true, {0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu}},
      {"BlendPremultiplied smooth plain 2", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFF899378u, 0xFF8A9478u, 0xFF8A9578u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF1E8CDCu, 0xFFA93E4Du, 0xFF488CC1u, 0xFF6EA93Au, 0xFFC7DB98u}},
      {"BlendPremultiplied smooth alpha 2", true, {0xFFA45E5Eu, 0xFFA45E5Eu, 0xFFA45E5Eu, 0xFF757F93u, 0xFF747E92u, 0xFF747E92u, 0xFF909090u, 0xFF909090u, 0xFF808080u, 0xFF1E8CDCu, 0xFF916770u, 0xFF3B87C5u, 0xFF847E7Fu, 0xFF828D96u}},
      {"BlendPremultiplied smooth at 100 plain 1", true, {0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF8B7176u}},
      {"BlendPremultiplied smooth at 100 alpha 1", true, {0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF867B7Bu}},
      {"BlendPremultiplied smooth at 100 plain 2", true, {0xFF9C5A66u, 0xFF9C5A66u, 0xFF9C5A66u, 0xFF84887Du, 0xFF84887Du, 0xFF84887Du, 0xFFACAC8Du, 0xFFACAC8Du, 0xFF6D955Eu, 0xFF5A85A4u, 0xFF867678u, 0xFF78828Au, 0xFF7D8776u, 0xFF8B8E84u}},
      {"BlendPremultiplied smooth at 100 alpha 2", true, {0xFF8E7373u, 0xFF8E7373u, 0xFF8E7373u, 0xFF7C8087u, 0xFF7B7F87u, 0xFF7B7F87u, 0xFF868686u, 0xFF868686u, 0xFF808080u, 0xFF5A85A4u, 0xFF837C7Eu, 0xFF76818Bu, 0xFF818080u, 0xFF818283u}},
      {"ColourKeyBlit nearest plain 1", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"ColourKeyBlit nearest alpha 1", false, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu}},
      {"ColourKeyBlit nearest plain 2", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF808080u, 0xFFC81E3Cu, 0xFF808080u, 0xFF50B428u, 0xFFF0F0A0u}},
      {"ColourKeyBlit nearest alpha 2", false, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x40303030u, 0x40303030u, 0x40303030u, 0x40303030u, 0x00000000u, 0xFF808080u, 0x80641E1Eu, 0xFF808080u, 0x00000000u, 0x40303030u}},
      {"ColourKeyBlit smooth plain 1", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"ColourKeyBlit smooth alpha 1", true, {0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu}},
      {"ColourKeyBlit smooth plain 2", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFA29061u, 0xFFA29161u, 0xFFA29262u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF808080u, 0xFFB43C43u, 0xFF93827Bu, 0xFF70A939u, 0xFFD2DA8Eu}},
      {"ColourKeyBlit smooth alpha 2", true, {0xFF641E1Eu, 0xFF641E1Eu, 0xFF641E1Eu, 0xFF453333u, 0xFF453434u, 0xFF453434u, 0xFF303030u, 0xFF303030u, 0xFF000000u, 0xFF808080u, 0xFF5B2626u, 0xFF726B6Bu, 0xFF120B0Bu, 0xFF353333u}},
      {"Stretch nearest plain 1", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"Stretch nearest alpha 1", false, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu}},
      {"Stretch nearest plain 2", false, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF1E8CDCu, 0xFFC81E3Cu, 0xFF1E8CDCu, 0xFF50B428u, 0xFFF0F0A0u}},
      {"Stretch nearest alpha 2", false, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x40303030u, 0x40303030u, 0x40303030u, 0x40303030u, 0x00000000u, 0xFF1E8CDCu, 0x80641E1Eu, 0xFF1E8CDCu, 0x00000000u, 0x40303030u}},
      {"Stretch smooth plain 1", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu}},
      {"Stretch smooth alpha 1", true, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu}},
      {"Stretch smooth plain 2", true, {0xFFC81E3Cu, 0xFFC81E3Cu, 0xFFC81E3Cu, 0xFF899378u, 0xFF8A9478u, 0xFF8A9578u, 0xFFF0F0A0u, 0xFFF0F0A0u, 0xFF50B428u, 0xFF1E8CDCu, 0xFFA93E4Du, 0xFF488CC1u, 0xFF6EA93Au, 0xFFC7DB98u}},
      {"Stretch smooth alpha 2", true, {0x80641E1Eu, 0x80641E1Eu, 0x80641E1Eu, 0x702D374Bu, 0x702C364Au, 0x6F2C364Au, 0x40303030u, 0x40303030u, 0x00000000u, 0xFF1E8CDCu, 0x7F512730u, 0xD82774B1u, 0x19110B0Cu, 0x4F2A353Eu}},
};
// clang-format on

TEST(PixelProbes, OnePixelAndTwoByTwoStretchedUpAndBackThroughEachBlitPath) {
  using platform::StretchMode;
  // The flag beside each blitter is used only for printed rows; when comparing, the tolerance
  // comes from the table row. The key is passed without alpha, and the number before the stretch
  // mode of BlendPremultiplied is the opacity, 255 being full.
  const std::map<std::string, std::pair<bool, Blitter>> paths = {
      {"Stretch nearest", {false, [](auto d, auto dr, auto s, auto sr) { Stretch(d, dr, s, sr, StretchMode::Nearest); }}},
      {"Stretch smooth", {true, [](auto d, auto dr, auto s, auto sr) { Stretch(d, dr, s, sr, StretchMode::Smooth); }}},
      {"ColourKeyBlit nearest",
       {false, [](auto d, auto dr, auto s, auto sr) { ColourKeyBlit(d, dr, s, sr, 0x1E8CDC, StretchMode::Nearest); }}},
      {"ColourKeyBlit smooth",
       {true, [](auto d, auto dr, auto s, auto sr) { ColourKeyBlit(d, dr, s, sr, 0x1E8CDC, StretchMode::Smooth); }}},
      {"BlendPremultiplied nearest",
       {false, [](auto d, auto dr, auto s, auto sr) { BlendPremultiplied(d, dr, s, sr, 255, StretchMode::Nearest); }}},
      {"BlendPremultiplied smooth",
       {true, [](auto d, auto dr, auto s, auto sr) { BlendPremultiplied(d, dr, s, sr, 255, StretchMode::Smooth); }}},
      {"BlendPremultiplied smooth at 100",
       {true, [](auto d, auto dr, auto s, auto sr) { BlendPremultiplied(d, dr, s, sr, 100, StretchMode::Smooth); }}},
  };
  // The map holds pointers into the table, which is constant and lives as long as the program, so
  // they stay valid.
  std::map<std::string, const Expected*> expected;
  for (const Expected& e : kStretchTable) expected[e.path] = &e;
  // Seven paths, two sizes and two kinds of source make the 28 rows of the table. The map iterates
  // in name order, which is why the printed rows, and so the table, are sorted by path.
  for (const auto& [name, path] : paths) {
    for (int side : {1, 2}) {
      for (bool alpha : {false, true}) {
        // This text has to match the table's spelling exactly, for example "Stretch smooth alpha
        // 2".
        const std::string key = name + (alpha ? " alpha " : " plain ") + std::to_string(side);
        SCOPED_TRACE(key);
        const std::vector<uint32_t> got = UpAndBack(alpha ? AlphaSource(side) : Source(side), path.second);
        // Printing comes before the lookup, so a newly added path can print its row while the
        // table has none for it.
        if (Printing()) {
          PrintRow(key, path.first, got);
          continue;
        }
        // Without this check, operator[] would insert a null pointer for an unknown key, and the
        // next line would dereference it.
        ASSERT_TRUE(expected.count(key)) << "no probes recorded";
        Check(*expected[key], got);
      }
    }
  }
}

// A main menu whose buttons lie partly or wholly outside the screen, loaded
// and shown in each drawing mode; the frame is probed before and while the
// button at the top left is pressed.
class SkinProbesTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    namespace fs = std::filesystem;
    // The fixture files go in before menu.skin is written below. In the other order a file already
    // in place would make the copy throw, as no overwrite option is given.
    fs::copy(fs::path(DW_SOURCE_DIR) / "tests" / "fixtures" / "menu", skin.Path(), fs::copy_options::recursive);
    app().shell.enableclipping = false;
    // Drawing with fastmode -1 goes through this wrapper, so it has to be in place before a screen
    // is loaded in that mode.
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    // Each button tests another way of leaving the screen. B_NEG covers x -30 to 29 and y -20 to
    // 19, so only its lower right part shows; B_EDGE starts at (170,100) and runs on past
    // (200,120); B_FAR and B_BELOW lie wholly outside, to the right and below.
    skin.Write("menu.skin",
               "DASHWRIGHT SKIN\r\nSKINNAME=Probes\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n"
               "B_NEG,-30,-20,60,40,\"neg\"\r\n"
               "B_EDGE,170,100,60,40,\"edge\"\r\n"
               "B_FAR,2000,10,60,40,\"far\"\r\n"
               "B_BELOW,10,900,60,40,\"below\"\r\n");
  }

  // The points come in pairs around edges: (29,19) is the last pixel of B_NEG and (30,20) the
  // first beyond it, (169,99) lies just before B_EDGE and (170,100) is its first pixel, and
  // (199,119) and (200,120) stand on either side of the place where the recorded frame turns
  // black.
  std::vector<uint32_t> Probes() {
    const platform::Surface& f = platform.Display().Frame();
    std::vector<uint32_t> got;
    for (const Probe& p : std::vector<Probe>{{0, 0}, {29, 19}, {30, 20}, {100, 60}, {169, 99}, {170, 100}, {199, 119},
                                             {200, 120}, {5, 115}})
      got.push_back(f.Pixel(p.x, p.y));
    return got;
  }
};

// clang-format off
const std::vector<Expected> kSkinTable = {
      {"fastmode -1", true, {0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u, 0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u}},
      {"fastmode 0", false, {0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u, 0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u}},
      {"fastmode 1", false, {0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u, 0xFF202028u, 0xFF285AC8u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF202028u, 0xFF000000u, 0xFF202028u}},
};
// clang-format on

TEST_F(SkinProbesTest, ButtonsOutsideTheScreenInEachDrawingMode) {
  std::map<std::string, const Expected*> expected;
  for (const Expected& e : kSkinTable) expected[e.path] = &e;
  for (int16_t fastmode : {int16_t{-1}, int16_t{0}, int16_t{1}}) {
    // The mode is set before the screen is made and loaded, so the whole life of that screen runs
    // in one mode. Each round uses a new screen for the same reason.
    app().shell.fastmode = fastmode;
    ScreenHandle s = NewScreen();
    app().screen.Screens = {s};
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", *s, false));
    s->Window().Show();
    // Probes() reads the display's frame, so the screen has to be shown and presented before the
    // first reading, and the press presented before the second.
    platform.Runtime().GetPresenter().PresentNow();
    std::vector<uint32_t> got = Probes();
    // (5,5) lies inside B_NEG, whose visible part reaches to (29,19).
    platform.Input().PointerDown(5, 5);
    platform.Runtime().GetPresenter().PresentChanges();
    const std::vector<uint32_t> pressed = Probes();
    // The pressed probes follow the unpressed ones, which makes the 18 values of a row. The
    // recorded halves are equal: none of these nine points changes while the button is held.
    got.insert(got.end(), pressed.begin(), pressed.end());
    // The button is released and the window hidden before the next round, so the following mode
    // does not start with a pointer still down.
    platform.Input().PointerUp(5, 5);
    s->Window().Hide();
    const std::string key = "fastmode " + std::to_string(fastmode);
    SCOPED_TRACE(key);
    if (Printing()) {
      // Only fastmode -1 is marked smooth and may differ by one step per channel; the other two
      // modes must match exactly.
      PrintRow(key, fastmode == -1, got);
      continue;
    }
    ASSERT_TRUE(expected.count(key)) << "no probes recorded";
    Check(*expected[key], got);
  }
}

}  // namespace
}  // namespace dw::test
