#include "platform/pictures/Picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <jpeglib.h>

#include "platform/pictures/BmpWriter.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/system/Log.h"
#include "support/DrawingMemoryCap.h"
#include "support/JpegFixtures.h"
#include "support/PictureFixtures.h"
#include "support/StuckFifo.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

using test::EncodeJpeg;

using test::Put16;
using test::Put32;

constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

PictureLoad Decode(const std::string& bytes, PictureMode mode) {
  return DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mode);
}

std::vector<uint32_t> PixelsOf(const Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) out.push_back(s.Pixel(x, y));
  return out;
}

std::string HexBytes(const char* hex) {
  std::string out;
  for (const char* p = hex; p[0] && p[1]; p += 2) out.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
  return out;
}

// 8 x 8 red beside 8 x 8 blue.
const char* kJpeg =
    "ffd8ffe000104a46494600010100000100010000ffdb0043000201010101010201010102020202020403020202020504"
    "040304060506060605060606070908060709070606080b08090a0a0a0a0a06080b0c0b0a0c090a0a0affdb0043010202"
    "02020202050303050a0706070a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0a0a0a0a0a0a0affc00011080008001003011100021101031101ffc400140001000000000000000000"
    "00000000000008ffc40014100100000000000000000000000000000000ffc40016010101010000000000000000000000"
    "00000a0809ffc40014110100000000000000000000000000000000ffda000c03010002110311003f0017a536fe086550"
    "35efffd9";

TEST(PictureTest, BmpKindsDecodeToTheirPixels) {
  const std::vector<uint32_t> four = {kRed, kGreen, kBlue, kWhite};
  // 24-bit, rows padded, bottom row first.
  EXPECT_EQ(PixelsOf(Decode(test::Bmp24(four, 2, 2), PictureMode::KeyColour).picture), four);
  // 24-bit, top row first (negative height).
  {
    std::string bits;
    for (uint32_t p : four) {
      test::Put8(bits, p);
      test::Put8(bits, p >> 8);
      test::Put8(bits, p >> 16);
      if (bits.size() % 8 == 6) bits += std::string(2, '\0');
    }
    EXPECT_EQ(PixelsOf(Decode(test::BmpFile(test::InfoHeader(2, -2, 24), bits), PictureMode::Alpha).picture), four);
  }
  // 1-, 4- and 8-bit palettes.
  const std::string palette = test::Palette({0x0000FF, 0xFFFFFF});  // blue, white
  const std::vector<uint32_t> blueWhite = {kBlue, kWhite};
  for (int bpp : {1, 4, 8}) {
    std::string bits;
    const uint8_t row = bpp == 1 ? 0x40 : bpp == 4 ? 0x01 : 0;  // pixel 0: index 0, pixel 1: index 1
    test::Put8(bits, row);
    test::Put8(bits, bpp == 8 ? 1 : 0);
    bits += std::string(2, '\0');
    const auto load = Decode(test::BmpFile(test::InfoHeader(2, 1, bpp, 0, 0, 2) + palette, bits), PictureMode::KeyColour);
    ASSERT_TRUE(load.Ok()) << bpp;
    EXPECT_EQ(PixelsOf(load.picture), blueWhite) << bpp;
  }
}

TEST(PictureTest, BmpAlphaIsKeptOnlyWhenTheFileDeclaresIt) {
  // 32-bit plain: the fourth byte is not alpha.
  std::string bits;
  Put32(bits, 0x10FF0000u);
  Put32(bits, 0x00000000u);
  const auto plain = Decode(test::BmpFile(test::InfoHeader(2, 1, 32), bits), PictureMode::Alpha);
  EXPECT_EQ(PixelsOf(plain.picture), (std::vector<uint32_t>{kRed, 0xFF000000u}));
  // A version-4 header with an alpha mask.
  std::string v4;
  Put32(v4, 108);
  Put32(v4, 2);
  Put32(v4, 1);
  Put16(v4, 1);
  Put16(v4, 32);
  Put32(v4, 3);  // bit fields
  for (int k = 0; k < 5; ++k) Put32(v4, 0);
  for (uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(v4, m);
  v4 += std::string(108 - v4.size(), '\0');
  std::string abits;
  Put32(abits, 0x80FFFFFFu);
  Put32(abits, 0x00FF0000u);
  const std::string file = test::BmpFile(v4, abits);
  EXPECT_EQ(PixelsOf(Decode(file, PictureMode::Alpha).picture), (std::vector<uint32_t>{0x80808080u, 0u}));
  EXPECT_EQ(PixelsOf(Decode(file, PictureMode::KeyColour).picture), (std::vector<uint32_t>{0xFFFF80FFu, kKey}));
}

TEST(PictureTest, RunLengthBmpsLeaveSkippedPixelsTransparent) {
  const std::string palette = test::Palette({0xFF0000, 0x00FF00, 0x0000FF});  // red, green, blue
  // RLE8, 4 x 3, bottom row first: a run of 3 blue, end of line; a delta of
  // (2, 1) to the top row, column 2; an absolute run of green, blue, red
  // whose last pixel falls past the edge; end of bitmap.
  const std::string rle8 = std::string("\x03\x02\x00\x00\x00\x02\x02\x01\x00\x03\x01\x02\x00\x00\x00\x01", 16);
  const auto load8 = Decode(test::BmpFile(test::InfoHeader(4, 3, 8, 1, 16, 3) + palette, rle8), PictureMode::Alpha);
  ASSERT_TRUE(load8.Ok());
  EXPECT_EQ(PixelsOf(load8.picture), (std::vector<uint32_t>{0, 0, kGreen, kBlue,  // top row
                                                            0, 0, 0, 0,           // skipped
                                                            kBlue, kBlue, kBlue, 0}));
  // RLE4: a run of 4 alternating blue and green, then end of bitmap.
  const std::string rle4 = std::string("\x04\x21\x00\x01", 4);
  const auto load4 =
      Decode(test::BmpFile(test::InfoHeader(4, 1, 4, 2, 4, 3) + palette, rle4), PictureMode::KeyColour);
  ASSERT_TRUE(load4.Ok());
  EXPECT_EQ(PixelsOf(load4.picture), (std::vector<uint32_t>{kBlue, kGreen, kBlue, kGreen}));
  // Runs that reach past the picture are cut, not written outside it.
  const std::string wild = std::string("\xFF\x02\x00\x02\xFF\xFF\x05\x01", 8);
  EXPECT_TRUE(Decode(test::BmpFile(test::InfoHeader(4, 3, 8, 1, 8, 3) + palette, wild), PictureMode::Alpha).Ok());
}

TEST(PictureTest, PngIsRefusedInThePlainModeAndKeepsItsAlphaOtherwise) {
  const std::string png = test::Png({kRed, 0x80FFFFFFu, 0x00123456u, kBlue}, 2, 2);
  EXPECT_EQ(Decode(png, PictureMode::KeyColour).error, PictureError::InvalidPicture);
  const auto load = Decode(png, PictureMode::Alpha);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(PixelsOf(load.picture), (std::vector<uint32_t>{kRed, 0x80808080u, 0u, kBlue}));
}

TEST(PictureTest, GifTransparencyIsTheKeyColourInThePlainMode) {
  const std::string gif = test::Gif({0, 1, 2, 1, 0, 3}, 3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 1);
  EXPECT_EQ(PixelsOf(Decode(gif, PictureMode::KeyColour).picture),
            (std::vector<uint32_t>{kRed, kKey, kBlue, kKey, kRed, kWhite}));
  EXPECT_EQ(PixelsOf(Decode(gif, PictureMode::Alpha).picture),
            (std::vector<uint32_t>{kRed, 0u, kBlue, 0u, kRed, kWhite}));
}

TEST(PictureTest, JpegDecodes) {
  const auto load = Decode(HexBytes(kJpeg), PictureMode::KeyColour);
  ASSERT_TRUE(load.Ok());
  ASSERT_EQ(load.picture.Width(), 16);
  ASSERT_EQ(load.picture.Height(), 8);
  const uint32_t left = load.picture.Pixel(2, 4), right = load.picture.Pixel(13, 4);
  EXPECT_GT((left >> 16) & 0xFF, 240u);
  EXPECT_LT(left & 0xFF, 16u);
  EXPECT_GT(right & 0xFF, 240u);
  EXPECT_LT((right >> 16) & 0xFF, 16u);
  EXPECT_EQ(left >> 24, 0xFFu);
}

TEST(PictureTest, IconsTakeTheLargestImageAndTheirTransparency) {
  // 24-bit image with an AND mask: the masked pixel is transparent.
  const std::string masked = test::IconBitmap({kRed, kGreen, kBlue, kWhite}, 2, 2, 24, {false, true, false, false});
  // A smaller 32-bit image that must not be chosen.
  const std::string small = test::IconBitmap({kGreen}, 1, 1, 32, {false});
  const std::string ico = test::IconFile(1, {{{1, 1}, small}, {{2, 2}, masked}});
  EXPECT_EQ(PixelsOf(Decode(ico, PictureMode::KeyColour).picture), (std::vector<uint32_t>{kRed, kKey, kBlue, kWhite}));
  EXPECT_EQ(PixelsOf(Decode(ico, PictureMode::Alpha).picture), (std::vector<uint32_t>{kRed, 0u, kBlue, kWhite}));
  // 32-bit with real alpha: the alpha wins over the mask; half transparency
  // is blended over the key colour in the plain mode.
  const std::string alpha = test::IconBitmap({0x80FFFFFFu, kRed}, 2, 1, 32, {true, true});
  const std::string cur = test::IconFile(2, {{{2, 1}, alpha}});
  EXPECT_EQ(PixelsOf(Decode(cur, PictureMode::Alpha).picture), (std::vector<uint32_t>{0x80808080u, kRed}));
  EXPECT_EQ(PixelsOf(Decode(cur, PictureMode::KeyColour).picture), (std::vector<uint32_t>{0xFFFF80FFu, kRed}));
  // An image stored as a PNG.
  const std::string pngIco = test::IconFile(1, {{{2, 1}, test::Png({0u, kGreen}, 2, 1)}});
  EXPECT_EQ(PixelsOf(Decode(pngIco, PictureMode::KeyColour).picture), (std::vector<uint32_t>{kKey, kGreen}));
}

TEST(PictureTest, EveryFailureSaysItsKindAndKeepsNothing) {
  test::TempDir dir;
  std::mt19937 random(11);
  std::string noise(2000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string png = test::Png({kRed, kBlue, kGreen, kWhite}, 2, 2);
  const std::string bmp = test::Bmp24({kRed, kBlue, kGreen, kWhite}, 2, 2);
  const std::string icon = test::IconFile(1, {{{2, 2}, test::IconBitmap({kRed, kRed, kRed, kRed}, 2, 2, 24, {0, 0, 0, 0})}});
  std::string hugeBmp = test::BmpFile(test::InfoHeader(60000, 60000, 24), std::string(64, '\0'));
  const std::string jpeg = HexBytes(kJpeg);
  std::string hugeJpeg = jpeg;  // its frame header says 60000 x 60000
  const std::size_t frame = hugeJpeg.find("\xFF\xC0");
  hugeJpeg.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
  const std::string gif = test::Gif({0, 1, 2, 3}, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, -1);
  std::string hugeIcon = test::IconFile(1, {{{0, 0}, test::InfoHeader(60000, 120000, 32) + std::string(64, '\0')}});
  struct Case {
    const char* name;
    std::string bytes;
    PictureError error;
  };
  const std::vector<Case> cases = {
      {"empty.bmp", "", PictureError::InvalidPicture},
      {"noise.png", noise, PictureError::InvalidPicture},
      {"noise-after-magic.png", png.substr(0, 8) + noise, PictureError::InvalidPicture},
      {"cut.png", png.substr(0, png.size() - 30), PictureError::InvalidPicture},
      {"cut.bmp", bmp.substr(0, bmp.size() - 5), PictureError::InvalidPicture},
      {"cut.ico", icon.substr(0, 30), PictureError::InvalidPicture},
      {"huge.bmp", hugeBmp, PictureError::OutOfMemory},
      {"huge.png", test::Png({kRed}, 1, 1, 60000, 60000), PictureError::OutOfMemory},
      {"huge.gif", test::Gif({0}, 1, 1, {0xFF0000}, -1, 60000, 60000), PictureError::OutOfMemory},
      {"huge.ico", hugeIcon, PictureError::OutOfMemory},
      {"cut.jpg", jpeg.substr(0, 100), PictureError::InvalidPicture},
      {"noise-after-magic.jpg", jpeg.substr(0, 3) + noise, PictureError::InvalidPicture},
      {"huge.jpg", hugeJpeg, PictureError::OutOfMemory},
      {"cut.gif", gif.substr(0, gif.size() - 8), PictureError::InvalidPicture},
      {"noise-after-colours.gif", gif.substr(0, 6 + 7 + 12) + noise, PictureError::InvalidPicture},
  };
  const std::size_t inUse = DrawingMemoryInUse();
  for (const Case& c : cases) {
    for (PictureMode mode : {PictureMode::KeyColour, PictureMode::Alpha}) {
      const auto load = LoadPicture(dir.Write(c.name, c.bytes), mode);
      // A PNG is refused as invalid in the plain mode before its size is read.
      const bool png = std::string(c.name).ends_with(".png");
      EXPECT_EQ(load.error, png && mode == PictureMode::KeyColour ? PictureError::InvalidPicture : c.error) << c.name;
      EXPECT_TRUE(load.picture.Empty()) << c.name;
      EXPECT_EQ(DrawingMemoryInUse(), inUse) << c.name;
    }
  }
  EXPECT_EQ(LoadPicture(dir / "missing.bmp", PictureMode::Alpha).error, PictureError::FileNotFound);
  EXPECT_EQ(LoadPicture(dir.Path(), PictureMode::Alpha).error, PictureError::InvalidPicture);
  EXPECT_STREQ(PictureErrorText(PictureError::InvalidPicture), "Invalid picture");
  EXPECT_STREQ(PictureErrorText(PictureError::OutOfMemory), "Out of memory");
}

// The platform's log lines, caught for one test.
class CaughtPlatformLog {
 public:
  CaughtPlatformLog() { SetPlatformLogSink([this](const std::string& line) { lines.push_back(line); }); }
  ~CaughtPlatformLog() { SetPlatformLogSink(nullptr); }
  std::vector<std::string> lines;
};

TEST(PictureTest, AJpegCutInHalfShowsItsTopWithOneWarningNamingTheFile) {
  test::TempDir dir;
  const std::string jpeg = EncodeJpeg(64, 64);
  CaughtPlatformLog log;
  const auto whole = LoadPicture(dir.Write("whole.jpg", jpeg), PictureMode::KeyColour);
  ASSERT_TRUE(whole.Ok());
  EXPECT_FALSE(whole.damaged);
  EXPECT_TRUE(log.lines.empty());

  // Half of what follows the start of the scan: the tables before it fill
  // about half of so small a file, and a file cut inside them is no picture.
  const std::size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  const std::string cut = dir.Write("cut.jpg", jpeg.substr(0, scan + (jpeg.size() - scan) / 2));
  const auto load = LoadPicture(cut, PictureMode::KeyColour);
  ASSERT_TRUE(load.Ok());
  ASSERT_EQ(load.picture.Width(), 64);
  EXPECT_TRUE(load.damaged);
  const uint32_t top = load.picture.Pixel(2, 2), bottom = load.picture.Pixel(60, 60);
  EXPECT_GT((top >> 16) & 0xFF, 230u);  // the red that was read
  EXPECT_LT(top & 0xFF, 30u);
  EXPECT_LT(bottom & 0xFF, 200u);  // not the blue that was cut off
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "WARNING! LoadPicture: " + cut + " is cut short or damaged; the missing part is drawn grey");
}

// A JPEG of the given side, every pixel the same grey: the least a file
// can spend on its blocks. Progressive and with tables made for the
// picture when asked (a DC code may then take a single bit).
std::string FlatJpeg(int side, bool progressive, bool optimised) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = c.image_height = static_cast<JDIMENSION>(side);
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  if (progressive) jpeg_simple_progression(&c);
  c.optimize_coding = optimised ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(side), 128);
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

// A small file never claims the drawing budget: a header saying more than
// the file can hold is refused before the picture is allocated, with one
// line naming the file. (A 43-byte GIF with a 16000 x 30000 screen took
// 1.8 GB and seconds; a cut 64 x 64 JPEG whose header said 20000 x 20000
// became a grey picture of that size.)
TEST(PictureTest, AFileTooSmallForTheSizeItClaimsIsRefusedWithOneLine) {
  test::TempDir dir;
  std::string bigScreenGif = test::Gif({1}, 1, 1, {0xFF0000, 0x00FF00}, -1, 16000, 30000);
  std::string hugeFrameGif = test::Gif({1, 1}, 2, 1, {0xFF0000, 0x00FF00}, -1);
  hugeFrameGif.replace(6 + 7 + 12 + 5, 4, std::string("\x80\x3E\x30\x75", 4));  // the frame says 16000 x 30000
  hugeFrameGif.replace(6, 4, std::string("\x80\x3E\x30\x75", 4));
  const std::string palette = test::Palette({0xFF0000, 0x00FF00, 0x0000FF});
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"screen.gif", bigScreenGif},
      {"frame.gif", hugeFrameGif},
      {"cut.jpg", test::CutJpegClaiming(20000)},
      {"small.png", test::Png({kRed}, 1, 1, 4000, 4000)},
      {"runs.bmp", test::BmpFile(test::InfoHeader(4000, 4000, 8, 1, 0, 3) + palette, std::string("\x00\x01", 2))},
  };
  const std::size_t inUse = DrawingMemoryInUse();
  for (const Case& c : cases) {
    CaughtPlatformLog log;
    const std::string path = dir.Write(c.name, c.bytes);
    const auto load = LoadPicture(path, PictureMode::Alpha);
    EXPECT_EQ(load.error, PictureError::InvalidPicture) << c.name;
    EXPECT_TRUE(load.picture.Empty()) << c.name;
    EXPECT_EQ(DrawingMemoryInUse(), inUse) << c.name;
    // Loaded again, as a cover is at the next song: the line is not repeated.
    EXPECT_EQ(LoadPicture(path, PictureMode::Alpha).error, PictureError::InvalidPicture) << c.name;
    EXPECT_EQ(log.lines, std::vector<std::string>{"WARNING! LoadPicture: " + path +
                                                  " is too small to hold the size its header claims; not drawn"})
        << c.name;
  }
  EXPECT_LT(bigScreenGif.size(), 50u);
}

// The floor of a JPEG is one bit per block of its first component, which
// even the flattest picture spends: a progressive file (whose AC bands are
// coded in runs) with its own tables, two million pixels in a few
// kilobytes, still decodes.
TEST(PictureTest, TheFlattestJpegsStillDecode) {
  for (const bool progressive : {false, true}) {
    for (const bool optimised : {false, true}) {
      const std::string jpeg = FlatJpeg(1440, progressive, optimised);
      const auto load = Decode(jpeg, PictureMode::Alpha);
      ASSERT_TRUE(load.Ok()) << progressive << optimised << " in " << jpeg.size() << " bytes";
      EXPECT_FALSE(load.damaged);
      EXPECT_EQ(load.picture.Width(), 1440);
      EXPECT_NEAR(static_cast<int>(load.picture.Pixel(700, 700) & 0xFF), 128, 2);
    }
  }
}

// A w x h JPEG of 16 x 16 patches in a row, each of the given ink values
// (C, M, Y, K), saved as CMYK or YCCK. With the Adobe marker the inks are
// stored inverted, as print and photo tools write them.
std::string CmykJpeg(const std::vector<std::array<uint8_t, 4>>& patches, bool adobe, bool ycck) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(16 * patches.size());
  c.image_height = 16;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  if (ycck) jpeg_set_colorspace(&c, JCS_YCCK);
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(c.image_width * 4);
  for (std::size_t x = 0; x < c.image_width; ++x)
    for (int k = 0; k < 4; ++k) {
      const uint8_t ink = patches[x / 16][static_cast<size_t>(k)];
      row[x * 4 + static_cast<size_t>(k)] = adobe ? static_cast<unsigned char>(255 - ink) : ink;
    }
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

// Album covers saved from print tools are often CMYK: each patch comes out
// as R = (255 - C)(255 - K) / 255, and likewise for G and B.
TEST(PictureTest, CmykAndYcckJpegsDecodeToRgb) {
  const std::vector<std::array<uint8_t, 4>> patches = {
      {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 128, 255, 64}, {40, 200, 90, 150}, {0, 0, 0, 255}};
  struct Case {
    const char* name;
    bool adobe, ycck;
  };
  for (const Case& c : {Case{"plain CMYK", false, false}, Case{"CMYK with the Adobe marker", true, false},
                        Case{"YCCK", true, true}}) {
    const auto load = Decode(CmykJpeg(patches, c.adobe, c.ycck), PictureMode::KeyColour);
    ASSERT_TRUE(load.Ok()) << c.name;
    EXPECT_FALSE(load.damaged) << c.name;
    for (std::size_t k = 0; k < patches.size(); ++k) {
      const auto& ink = patches[k];
      const uint32_t pixel = load.picture.Pixel(static_cast<int>(16 * k + 8), 8);
      EXPECT_EQ(pixel >> 24, 0xFFu) << c.name;
      for (int channel = 0; channel < 3; ++channel) {
        const int expected = (255 - ink[static_cast<size_t>(channel)]) * (255 - ink[3]) / 255;
        const int got = static_cast<int>((pixel >> (16 - 8 * channel)) & 0xFF);
        EXPECT_NEAR(got, expected, 4) << c.name << " patch " << k << " channel " << channel;
      }
    }
  }
}

// Only warnings that mean lost data mark a JPEG damaged: stray bytes before
// a marker or an APPn segment the library frowns on leave the picture whole
// and the log quiet; corrupt entropy-coded data does not.
TEST(PictureTest, AnIntactJpegWithOddBytesIsNotCalledDamaged) {
  test::TempDir dir;
  const std::string jpeg = EncodeJpeg(64, 64);
  const std::size_t tables = jpeg.find("\xFF\xC4");
  const std::size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(tables, std::string::npos);
  // A JFIF header of version 3.0: the library knows 1.x only.
  const std::string oddJfif = std::string("\xFF\xE0\x00\x10JFIF\x00\x03\x00\x00\x00\x01\x00\x01\x00\x00", 18);
  // An Adobe segment naming a colour transform that does not exist.
  const std::string oddAdobe = std::string("\xFF\xEE\x00\x0E" "Adobe\x00\x64\x00\x00\x00\x00\x07", 16);
  // A restart marker in the middle of a scan that has no restart interval.
  const std::size_t middle = scan + (jpeg.size() - scan) / 2;
  const std::string corrupt = jpeg.substr(0, middle) + std::string("\xFF\xD0", 2) + jpeg.substr(middle);
  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;
  };
  const std::vector<Case> cases = {
      {"stray.jpg", jpeg.substr(0, tables) + std::string("\x12\x34\x56", 3) + jpeg.substr(tables), false},
      {"jfif.jpg", jpeg.substr(0, 2) + oddJfif + jpeg.substr(2), false},
      {"adobe.jpg", jpeg.substr(0, 2) + oddAdobe + jpeg.substr(2), false},
      {"corrupt.jpg", corrupt, true},
  };
  for (const Case& c : cases) {
    CaughtPlatformLog log;
    const std::string path = dir.Write(c.name, c.bytes);
    const auto load = LoadPicture(path, PictureMode::KeyColour);
    ASSERT_TRUE(load.Ok()) << c.name;
    EXPECT_EQ(load.damaged, c.damaged) << c.name;
    EXPECT_EQ(log.lines.size(), c.damaged ? 1u : 0u) << c.name;
  }
}

// A grey PNG (which the library decodes row by row) of w x h, its rows in
// one zlib stream, cut into IDAT chunks of at most idatBytes.
std::string GreyPng(int w, int h, std::size_t idatBytes, bool badCheckValue) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) raw.push_back(static_cast<char>((x * 7 + y * 13) & 0xFF));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  if (badCheckValue) z.back() = static_cast<char>(z.back() ^ 1);
  std::string ihdr;
  test::PutBe32(ihdr, static_cast<uint32_t>(w));
  test::PutBe32(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + test::PngChunk("IHDR", ihdr);
  for (std::size_t at = 0; at < z.size(); at += idatBytes) png += test::PngChunk("IDAT", z.substr(at, idatBytes));
  return png + test::PngChunk("IEND", "");
}

// A PNG damaged at the end of its image data (the last IDAT chunk's
// checksum, the zlib stream's check value) is refused: the rows are all
// there before those checks, so they used to be skipped.
TEST(PictureTest, APngDamagedAtTheEndOfItsImageDataIsRefused) {
  std::vector<uint32_t> px(32 * 24);
  for (std::size_t k = 0; k < px.size(); ++k) px[k] = 0xFF000000u | static_cast<uint32_t>(k * 2654435761u >> 8);
  const std::string stream = test::FilteredPngStream(px, 32, 24, 4, {0, 1, 2, 3, 4});
  std::string badCheck = stream;
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
  auto lastCrcChanged = [](std::string png) {
    png[png.size() - 12 - 1] ^= 1;  // the last byte before IEND
    return png;
  };
  struct Case {
    const char* name;
    std::string whole, damaged;
  };
  const std::vector<Case> cases = {
      {"RGBA, last IDAT checksum", test::PngAround(stream, 32, 24, 4), lastCrcChanged(test::PngAround(stream, 32, 24, 4))},
      {"RGBA in chunks, last IDAT checksum", test::PngAround(stream, 32, 24, 4, 100),
       lastCrcChanged(test::PngAround(stream, 32, 24, 4, 100))},
      {"RGBA, zlib check value", test::PngAround(stream, 32, 24, 4), test::PngAround(badCheck, 32, 24, 4)},
      {"grey, last IDAT checksum", GreyPng(32, 24, 1 << 20, false), lastCrcChanged(GreyPng(32, 24, 1 << 20, false))},
      {"grey in chunks, last IDAT checksum", GreyPng(32, 24, 50, false), lastCrcChanged(GreyPng(32, 24, 50, false))},
      {"grey, zlib check value", GreyPng(32, 24, 1 << 20, false), GreyPng(32, 24, 1 << 20, true)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Decode(c.whole, PictureMode::Alpha).Ok()) << c.name;
    const auto load = Decode(c.damaged, PictureMode::Alpha);
    EXPECT_EQ(load.error, PictureError::InvalidPicture) << c.name;
    EXPECT_TRUE(load.picture.Empty()) << c.name;
  }
}

// An icon whose directory gives too small a byte count for its image is
// read up to the end of the file: the image's own header gives its sizes.
TEST(PictureTest, AnIconWhoseDirectoryUndercountsItsImageIsReadWhole) {
  const std::vector<uint32_t> px = {kRed, kGreen, kBlue, kWhite};
  for (const int type : {1, 2}) {
    std::string icon = test::IconFile(type, {{{2, 2}, test::IconBitmap(px, 2, 2, 24, {0, 0, 0, 0})}});
    icon.replace(6 + 8, 4, std::string("\x28\x00\x00\x00", 4));  // 40 bytes: the bitmap header alone
    const auto load = Decode(icon, PictureMode::Alpha);
    ASSERT_TRUE(load.Ok()) << type;
    EXPECT_EQ(PixelsOf(load.picture), px) << type;
  }
}

// A BMP whose data offset is the headers' size, pointing into its palette,
// is read as other readers read it: the data after the palette.
TEST(PictureTest, ABmpWhoseDataOffsetPointsAtItsPaletteReadsTheDataAfterIt) {
  const std::string palette = test::Palette({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  std::string bmp = test::BmpFile(test::InfoHeader(4, 1, 8, 0, 0, 4) + palette, std::string("\x03\x02\x01\x00", 4));
  bmp.replace(10, 4, std::string("\x36\x00\x00\x00", 4));  // 14 + 40
  const auto load = Decode(bmp, PictureMode::Alpha);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(PixelsOf(load.picture), (std::vector<uint32_t>{kWhite, kBlue, kGreen, kRed}));
}

// A FIFO named as a picture is refused at once with one line; a folder
// stays the quiet slip it was.
TEST(PictureTest, AFifoNamedAsAPictureIsRefusedWithoutWaiting) {
  test::TempDir dir;
  test::StuckFifo fifo(dir / "pic.bmp");
  CaughtPlatformLog log;
  for (PictureMode mode : {PictureMode::KeyColour, PictureMode::Alpha}) {
    log.lines.clear();
    const auto load = LoadPicture(fifo.Path(), mode);
    EXPECT_EQ(load.error, PictureError::InvalidPicture);
    EXPECT_EQ(log.lines, std::vector<std::string>{"WARNING! LoadPicture: " + fifo.Path() + " is not an ordinary file"});
  }
  log.lines.clear();
  EXPECT_EQ(LoadPicture(dir.Path(), PictureMode::Alpha).error, PictureError::InvalidPicture);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(fifo.ReaderWasStuck());
}

TEST(PictureTest, ALoweredCapFailsAsOutOfMemory) {
  const std::string bmp = test::Bmp24(std::vector<uint32_t>(100 * 100, kRed), 100, 100);
  test::ScopedDrawingMemoryCap cap(1000);
  EXPECT_EQ(Decode(bmp, PictureMode::KeyColour).error, PictureError::OutOfMemory);
  EXPECT_EQ(Decode(test::Png(std::vector<uint32_t>(100 * 100, kRed), 100, 100), PictureMode::Alpha).error,
            PictureError::OutOfMemory);
}

// A file can only hold so many pixels: a run-length BMP paints at most 255
// per two bytes, a PNG's deflate stream unpacks at most 1032 times its size.
// A header claiming more is refused before anything is allocated.
TEST(PictureTest, SmallFilesCannotClaimBigPictures) {
  const std::string palette = test::Palette({0xFF0000, 0x00FF00, 0x0000FF});
  const std::string kilobyteOfRuns = std::string(1022, '\0') + std::string("\x00\x01", 2);
  auto rle = [&](int w, int h, uint32_t compression, const std::string& runs) {
    return test::BmpFile(test::InfoHeader(w, h, compression == 1 ? 8 : 4, compression, 0, 3) + palette, runs);
  };
  // Four bytes of runs paint at most 510 pixels.
  const std::string fourBytes = std::string("\xFF\x01\x00\x01", 4);
  struct Case {
    const char* name;
    std::string bytes;
    PictureError error;
  };
  const std::vector<Case> cases = {
      {"1 KB of RLE8 claiming 4000 x 4000", rle(4000, 4000, 1, kilobyteOfRuns), PictureError::InvalidPicture},
      {"1 KB of RLE4 claiming 4000 x 4000", rle(4000, 4000, 2, kilobyteOfRuns), PictureError::InvalidPicture},
      {"RLE8 claiming one pixel more than its runs paint", rle(511, 1, 1, fourBytes), PictureError::InvalidPicture},
      {"RLE8 claiming exactly what its runs paint", rle(510, 1, 1, fourBytes), PictureError::None},
      {"small PNG claiming 4000 x 4000", test::Png({kRed}, 1, 1, 4000, 4000), PictureError::InvalidPicture},
      {"plain BMP shorter than its rows", test::BmpFile(test::InfoHeader(4000, 4000, 1), std::string(1024, '\0')),
       PictureError::InvalidPicture},
  };
  const std::size_t inUse = DrawingMemoryInUse();
  for (const Case& c : cases) {
    const auto load = Decode(c.bytes, PictureMode::Alpha);
    EXPECT_EQ(load.error, c.error) << c.name;
    EXPECT_EQ(load.picture.Empty(), c.error != PictureError::None) << c.name;
    EXPECT_EQ(DrawingMemoryInUse(), inUse + (load.Ok() ? SurfaceBytes(510, 1) : 0)) << c.name;
  }
}

// Runs that go on past the right edge without a line end paint nothing and
// leave the next line where it belongs, however long they go on (the column
// used to count on until it overflowed).
TEST(PictureTest, EndlessRunsPastTheRightEdgeKeepTheNextLineInPlace) {
  const std::string palette = test::Palette({0xFF0000, 0x00FF00, 0x0000FF});
  std::string runs;
  // 2^31 / 255 runs of 255 pixels pass the largest int.
  constexpr std::size_t kRuns = (std::size_t{1} << 31) / 255 + 2;
  runs.reserve(kRuns * 2 + 8);
  for (std::size_t k = 0; k < kRuns; ++k) runs += std::string("\xFF\x00", 2);
  runs += std::string("\x00\x00\x02\x02\x00\x01", 6);  // line end; two blue; end of bitmap
  const auto load = Decode(test::BmpFile(test::InfoHeader(4, 2, 8, 1, 0, 3) + palette, runs), PictureMode::Alpha);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(PixelsOf(load.picture), (std::vector<uint32_t>{kBlue, kBlue, 0, 0,  // top row
                                                           kRed, kRed, kRed, kRed}));
}

// Bit-field channels of any width reach full scale: a field of 25 bits or
// more used to overflow 32 bits on the way (found by fuzzing; the file that
// showed it is kept).
TEST(PictureTest, WideBitFieldChannelsReachFullScale) {
  auto bitfields = [](uint32_t red, uint32_t green, uint32_t blue, uint32_t pixel) {
    std::string header = test::InfoHeader(1, 1, 32, 3);
    Put32(header, red);
    Put32(header, green);
    Put32(header, blue);
    std::string bits;
    Put32(bits, pixel);
    return test::BmpFile(header, bits);
  };
  struct Case {
    const char* name;
    uint32_t red, green, blue, pixel, expected;
  };
  const Case cases[] = {
      {"8-bit fields", 0xFF0000, 0xFF00, 0xFF, 0x00FF8000, 0xFFFF8000u},
      {"a 32-bit red field", 0xFFFFFFFF, 0, 0, 0xFFFFFFFF, 0xFFFF0000u},
      {"a 25-bit red field, full", 0x01FFFFFF, 0, 0, 0x01FFFFFF, 0xFFFF0000u},
      {"a 25-bit red field, half", 0x01FFFFFF, 0, 0, 0x01000000, 0xFF800000u},
      {"a 5-bit field", 0x7C00, 0x03E0, 0x001F, 0x7C00 | 0x001F, 0xFFFF00FFu},
  };
  for (const Case& c : cases) {
    const auto load = Decode(bitfields(c.red, c.green, c.blue, c.pixel), PictureMode::Alpha);
    ASSERT_TRUE(load.Ok()) << c.name;
    EXPECT_EQ(load.picture.Pixel(0, 0), c.expected) << c.name;
  }
}

TEST(PictureTest, FilesThatFuzzingFoundDecodeSafely) {
  struct Case {
    const char* file;
    PictureError error;
  };
  const Case cases[] = {
      // An icon whose PNG image claims 0xD3D3D3D3 x 0xD3D3D3D3: its area
      // overflowed 64 signed bits while the largest image was chosen.
      {"png-icon-huge-area.ico", PictureError::InvalidPicture},
      // A bit-field BMP with masks of more than 24 bits.
      {"bitfields-wide-mask.bmp", PictureError::None},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(DW_SOURCE_DIR) + "/tests/fixtures/pictures/" + c.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << c.file;
    for (PictureMode mode : {PictureMode::KeyColour, PictureMode::Alpha})
      EXPECT_EQ(LoadPicture(path, mode).error, c.error) << c.file;
  }
}

TEST(PictureTest, GifFramesSitOnTheirScreenInDisplayOrder) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Interlaced, one column of five rows showing 0, 1, 2, 3, 0: the file
  // holds rows 0, 4 (pass 1 and 2), 2 (pass 3), 1, 3 (pass 4).
  test::GifFrame interlaced;
  interlaced.interlaced = true;
  EXPECT_EQ(PixelsOf(Decode(test::Gif({0, 0, 2, 1, 3}, 1, 5, colours, -1, 0, 0, interlaced), PictureMode::Alpha)
                         .picture),
            (std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite, kRed}));
  // A 1 x 1 frame at (1, 1) of a 3 x 2 screen: the rest is the background
  // colour, or transparent when the background is entry 0.
  test::GifFrame offset;
  offset.left = 1;
  offset.top = 1;
  offset.background = 2;
  EXPECT_EQ(PixelsOf(Decode(test::Gif({3}, 1, 1, colours, -1, 3, 2, offset), PictureMode::Alpha).picture),
            (std::vector<uint32_t>{kBlue, kBlue, kBlue, kBlue, kWhite, kBlue}));
  offset.background = 0;
  EXPECT_EQ(PixelsOf(Decode(test::Gif({3}, 1, 1, colours, -1, 3, 2, offset), PictureMode::KeyColour).picture),
            (std::vector<uint32_t>{kKey, kKey, kKey, kKey, kWhite, kKey}));
  // A frame reaching past its screen grows the canvas to hold it.
  offset.left = 3;
  offset.background = 2;
  EXPECT_EQ(PixelsOf(Decode(test::Gif({3}, 1, 1, colours, -1, 3, 2, offset), PictureMode::Alpha).picture),
            (std::vector<uint32_t>{kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kWhite}));
}

// Other viewers show the frame of a GIF whose screen is 0 x 0 or smaller
// than the frame: the canvas takes the frame's size.
TEST(PictureTest, AGifScreenSmallerThanItsFrameShowsTheFrame) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::vector<uint8_t> indices(40 * 30);
  for (std::size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<uint8_t>((k % 40) * 4 / 40);
  for (const uint32_t side : {0u, 10u}) {
    std::string gif = test::Gif(indices, 40, 30, colours, -1);
    gif.replace(6, 4, std::string{static_cast<char>(side), 0, static_cast<char>(side), 0});  // the screen's size
    const auto load = Decode(gif, PictureMode::Alpha);
    ASSERT_TRUE(load.Ok()) << side;
    ASSERT_EQ(load.picture.Width(), 40) << side;
    ASSERT_EQ(load.picture.Height(), 30) << side;
    for (const auto& [x, colour] : {std::pair{0, kRed}, std::pair{12, kGreen}, std::pair{22, kBlue}, std::pair{39, kWhite}})
      EXPECT_EQ(load.picture.Pixel(x, 29), colour) << side << " at " << x;
  }
}

// A background index that is also the frame's transparent index leaves the
// canvas around the frame see-through in the alpha form; the plain form
// keeps it in the background colour.
TEST(PictureTest, AGifBackgroundThatIsTheTransparentIndexIsSeeThrough) {
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  test::GifFrame offset;
  offset.left = 1;
  offset.top = 1;
  offset.background = 2;
  const std::string gif = test::Gif({3}, 1, 1, colours, 2, 3, 2, offset);
  EXPECT_EQ(PixelsOf(Decode(gif, PictureMode::Alpha).picture),
            (std::vector<uint32_t>{0, 0, 0, 0, kWhite, 0}));
  EXPECT_EQ(PixelsOf(Decode(gif, PictureMode::KeyColour).picture),
            (std::vector<uint32_t>{kBlue, kBlue, kBlue, kBlue, kWhite, kBlue}));
}

// The raw red, green and blue bytes ImageMagick reads from a file, or
// nullopt when it is not installed.
std::optional<std::string> ImageMagickRgb(const std::string& path) {
  if (!std::filesystem::exists("/usr/bin/convert")) return std::nullopt;
  std::FILE* version = ::popen("/usr/bin/convert -version 2>/dev/null", "r");
  if (!version) return std::nullopt;
  char line[256] = {};
  const bool real = std::fgets(line, sizeof line, version) && std::string(line).find("ImageMagick") != std::string::npos;
  ::pclose(version);
  if (!real) return std::nullopt;
  std::FILE* out = ::popen(("/usr/bin/convert '" + path + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
  if (!out) return std::nullopt;
  std::string bytes;
  char buf[256];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) bytes.append(buf, n);
  ::pclose(out);
  return bytes;
}

TEST(BmpWriterTest, ThreeByTwoIsEightyTwoBytesBottomRowFirst) {
  test::TempDir dir;
  Surface s(3, 2);
  const uint32_t px[6] = {0x11FF0000u, 0x2200FF00u, 0x330000FFu, 0x44102030u, 0x55405060u, 0x66708090u};
  for (int k = 0; k < 6; ++k) s.SetPixel(k % 3, k / 3, px[k]);
  ASSERT_TRUE(SaveBmp32(dir / "shot.bmp", s));
  const std::string f = dir.Read("shot.bmp");
  ASSERT_EQ(f.size(), 82u);
  auto le32 = [&](std::size_t at) { return ReadLe32(reinterpret_cast<const uint8_t*>(f.data()) + at); };
  auto le16 = [&](std::size_t at) { return ReadLe16(reinterpret_cast<const uint8_t*>(f.data()) + at); };
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(le32(2), 82u);
  EXPECT_EQ(le32(6), 0u);
  EXPECT_EQ(le32(10), 58u);
  EXPECT_EQ(le32(14), 40u);
  EXPECT_EQ(le32(18), 3u);
  EXPECT_EQ(le32(22), 2u);
  EXPECT_EQ(le16(26), 1u);
  EXPECT_EQ(le16(28), 32u);
  EXPECT_EQ(le32(30), 0u);
  EXPECT_EQ(le32(34), 24u);
  for (std::size_t at = 38; at < 58; at += 4) EXPECT_EQ(le32(at), 0u) << at;
  // Bottom row first, the fourth byte as held.
  EXPECT_EQ(le32(58), px[3]);
  EXPECT_EQ(le32(70), px[0]);
  EXPECT_EQ(le32(78), px[2]);

  const auto back = LoadPicture(dir / "shot.bmp", PictureMode::KeyColour);
  ASSERT_TRUE(back.Ok());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(back.picture.Pixel(k % 3, k / 3) & 0xFFFFFF, px[k] & 0xFFFFFF);
  if (const auto rgb = ImageMagickRgb(dir / "shot.bmp")) {
    ASSERT_EQ(rgb->size(), 18u);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(static_cast<uint8_t>((*rgb)[3 * k]), (px[k] >> 16) & 0xFF);
      EXPECT_EQ(static_cast<uint8_t>((*rgb)[3 * k + 1]), (px[k] >> 8) & 0xFF);
      EXPECT_EQ(static_cast<uint8_t>((*rgb)[3 * k + 2]), px[k] & 0xFF);
    }
  }
}

TEST(BmpWriterTest, AMissingFolderWritesNothingAndAnOldFileIsReplacedWhole) {
  test::TempDir dir;
  const Surface s(2, 2, kRed);
  EXPECT_FALSE(SaveBmp32(dir / "no/such/folder/shot.bmp", s));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  dir.Write("shot.bmp", "an older file");
  EXPECT_TRUE(SaveBmp32(dir / "shot.bmp", s));
  EXPECT_EQ(dir.Read("shot.bmp").size(), 58u + 16u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace dw::platform
