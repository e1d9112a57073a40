// The whole-buffer PNG decoder against the pixels a file was written from,
// against libspng's row-by-row decode of the same file, and on damaged
// files, where libspng's verdict must stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/pictures/PictureFormats.h"
#include "platform/pixels/PixelMath.h"
#include "support/PictureFixtures.h"

namespace dw::platform::png_whole_test {
namespace {

// 37 pixels a row: an odd count, so no vector loop ends on a whole block.
constexpr int kW = 37, kH = 6;
// This is 8 MiB, far above what a 37 by 6 picture needs, so chunk size decides the outcome only
// where a test passes a smaller limit.
constexpr std::size_t kMostChunk = std::size_t{8} << 20;

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Random pixels; with alpha, a mix of clear, half and opaque pixels.
std::vector<uint32_t> Pixels(int channels, unsigned seed) {
  // The generator is seeded by the caller, so the same channels and seed give the same picture
  // again. The damage cases rely on this when they call Pixels(3, 1) for themselves.
  std::mt19937 random(seed);
  std::vector<uint32_t> px(static_cast<std::size_t>(kW) * kH);
  const uint32_t alphas[] = {0x00u, 0x80u, 0xFFu, 0x01u, 0xFEu};
  for (std::size_t i = 0; i < px.size(); ++i) {
    // An RGB file has nowhere to store alpha, so those pixels must be opaque to come back
    // unchanged. With four channels the values 0x01 and 0xFE sit next to the two ends, where a
    // shortcut for clear or opaque pixels could wrongly apply. The colours are left
    // unpremultiplied, as PNG stores them.
    const uint32_t alpha = channels == 4 ? alphas[random() % 5] : 0xFFu;
    px[i] = (alpha << 24) | (random() & 0xFFFFFFu);
  }
  return px;
}

std::vector<uint32_t> PixelsOf(const Surface& s) {
  std::vector<uint32_t> out;
  out.reserve(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()));
  // Going through Row for each line keeps the result independent of the surface's stride, so two
  // surfaces can be compared by their pixels alone.
  for (int y = 0; y < s.Height(); ++y) out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
  return out;
}

// The vector is taken by value, so the caller's straight-alpha pixels stay as they were and can
// still be used after the comparison.
std::vector<uint32_t> Premultiplied(std::vector<uint32_t> px) {
  for (uint32_t& p : px) p = Premultiply(p);
  return px;
}

// A surface of the file's size, as DecodePng makes it before the whole way.
Surface Target(int w = kW, int h = kH) { return Surface(w, h, Surface::Unfilled{}); }

struct FilterCase {
  const char* name;
  int channels;
  // Must not be empty, because the test reads front() for its seed. With six rows, {4, 0, 3, 1, 2}
  // gives the rows 4, 0, 3, 1, 2, 4.
  std::vector<int> filters;  // by row, repeating
};

class PngWholeFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(PngWholeFilterTest, GivesThePixelsTheFileWasWrittenFrom) {
  const FilterCase& c = GetParam();
  const std::vector<uint32_t> px = Pixels(c.channels, 7u + static_cast<unsigned>(c.filters.front()));
  const std::string png = test::PngAround(test::FilteredPngStream(px, kW, kH, c.channels, c.filters), kW, kH, c.channels);

  Surface whole = Target();
  // The target starts unfilled, so a failed decode has to end the test here; comparing its pixels
  // would mean nothing.
  ASSERT_TRUE(DecodePngWhole(Bytes(png), png.size(), c.channels, kMostChunk, PictureMode::Alpha, whole));
  EXPECT_EQ(PixelsOf(whole), Premultiplied(px));

  // The way the loader takes, and libspng alone, agree with it.
  const PictureLoad load = DecodePicture(Bytes(png), png.size(), PictureMode::Alpha);
  ASSERT_TRUE(load.Ok());
  EXPECT_EQ(PixelsOf(load.picture), Premultiplied(px));
  Surface reference;
  ASSERT_EQ(DecodePngRowByRow(Bytes(png), png.size(), PictureMode::Alpha, reference), PictureError::None);
  EXPECT_EQ(PixelsOf(reference), Premultiplied(px));
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PngWholeFilterTest,
    testing::Values(FilterCase{"RgbNone", 3, {0}}, FilterCase{"RgbSub", 3, {1}}, FilterCase{"RgbUp", 3, {2}},
                    FilterCase{"RgbAverage", 3, {3}}, FilterCase{"RgbPaeth", 3, {4}},
                    FilterCase{"RgbEveryFilterInTurn", 3, {4, 0, 3, 1, 2}}, FilterCase{"RgbaNone", 4, {0}},
                    FilterCase{"RgbaSub", 4, {1}}, FilterCase{"RgbaUp", 4, {2}}, FilterCase{"RgbaAverage", 4, {3}},
                    FilterCase{"RgbaPaeth", 4, {4}}, FilterCase{"RgbaEveryFilterInTurn", 4, {3, 4, 2, 0, 1}}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Every PNG the shipped skin holds decodes to the same bytes both ways; its
// full-size pictures take the whole-buffer way.
TEST(PngWholeDecodeTest, ShippedSkinPicturesMatchTheRowByRowDecode) {
  // Counts the pictures that really went through DecodePngWhole, so that the test can't pass on a
  // folder where none qualified.
  int wholeTaken = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DW_SOURCE_DIR) + "/skins/default")) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Surface reference, fast;
    ASSERT_EQ(DecodePngRowByRow(Bytes(png), png.size(), PictureMode::Alpha, reference), PictureError::None);
    ASSERT_EQ(DecodePng(Bytes(png), png.size(), PictureMode::Alpha, fast), PictureError::None);
    EXPECT_EQ(PixelsOf(fast), PixelsOf(reference));

    // Offset 25 is 8 signature bytes, 8 of chunk length and type, 8 of width and height, and 1 of
    // bit depth. Type 2 is RGB and 6 is RGBA; others give 0 and skip the direct call below. The
    // decodes above have succeeded, so the header is known to be there.
    const int channels = png[25] == 2 ? 3 : png[25] == 6 ? 4 : 0;  // the header's colour type
    Surface whole = Target(reference.Width(), reference.Height());
    if (reference.Width() == 800 && channels != 0) {
      ASSERT_TRUE(DecodePngWhole(Bytes(png), png.size(), channels, kMostChunk, PictureMode::Alpha, whole));
      EXPECT_EQ(PixelsOf(whole), PixelsOf(reference));
      ++wholeTaken;
    }
  }
  EXPECT_GE(wholeTaken, 4);
}

struct DamageCase {
  const char* name;
  // The damaged file, made from a good RGB picture's stream.
  std::string (*make)(const std::string& stream);
};

std::string BrokenIdatCrc(const std::string& stream) {
  std::string png = test::PngAround(stream, kW, kH, 3);
  const std::size_t idat = png.find("IDAT");
  // From the type name, 4 bytes lead to the data and stream.size() more to the CRC; the extra 1
  // picks its second byte. This holds only while the whole stream sits in one IDAT chunk.
  png[idat + 4 + stream.size() + 1] ^= 0x5A;  // inside the chunk's CRC
  return png;
}
std::string UnknownFilter(const std::string&) {
  // PNG defines filters 0 to 4, so the 5 on the third and sixth rows is invalid while the
  // compressed stream around it stays intact.
  return test::PngAround(test::FilteredPngStream(Pixels(3, 1), kW, kH, 3, {2, 2, 5}), kW, kH, 3);
}
std::string OneRowShort(const std::string&) {
  // The header promises six rows but the stream inflates to five.
  return test::PngAround(test::FilteredPngStream(Pixels(3, 1), kW, kH - 1, 3, {1}), kW, kH, 3);
}
std::string OneRowLong(const std::string&) {
  std::vector<uint32_t> px = Pixels(3, 1);
  // The added seventh row is opaque and valid in itself; it is wrong only because the header still
  // says six.
  px.resize(static_cast<std::size_t>(kW) * (kH + 1), 0xFF102030u);
  return test::PngAround(test::FilteredPngStream(px, kW, kH + 1, 3, {1}), kW, kH, 3);
}
std::string CutInsideImageData(const std::string& stream) {
  const std::string png = test::PngAround(stream, kW, kH, 3);
  // The file ends halfway through the compressed data, so the chunk's CRC and everything after it
  // are gone as well.
  return png.substr(0, png.find("IDAT") + 4 + stream.size() / 2);
}
std::string DamagedStream(const std::string& stream) {
  std::string bad = stream;
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0xFF);
  // The chunk is built after the byte is changed, so the damage lies in the compressed stream and
  // not in a mismatched CRC.
  return test::PngAround(bad, kW, kH, 3);
}

class PngWholeDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(PngWholeDamageTest, LeavesTheVerdictToTheRowByRowDecode) {
  const std::string stream = test::FilteredPngStream(Pixels(3, 1), kW, kH, 3, {4, 1});
  const std::string png = GetParam().make(stream);
  Surface whole = Target();
  EXPECT_FALSE(DecodePngWhole(Bytes(png), png.size(), 3, kMostChunk, PictureMode::Alpha, whole));

  Surface reference;
  // The expected error is not written down per case: whatever the row-by-row decode says is right.
  // If it accepts a damaged file, the loader must accept it too and give the same pixels.
  const PictureError expected = DecodePngRowByRow(Bytes(png), png.size(), PictureMode::Alpha, reference);
  const PictureLoad load = DecodePicture(Bytes(png), png.size(), PictureMode::Alpha);
  EXPECT_EQ(load.error, expected);
  if (expected == PictureError::None) {
    EXPECT_EQ(PixelsOf(load.picture), PixelsOf(reference));
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, PngWholeDamageTest,
                         testing::Values(DamageCase{"BrokenIdatCrc", BrokenIdatCrc},
                                         DamageCase{"UnknownFilter", UnknownFilter},
                                         DamageCase{"OneRowShort", OneRowShort}, DamageCase{"OneRowLong", OneRowLong},
                                         DamageCase{"CutInsideImageData", CutInsideImageData},
                                         DamageCase{"DamagedStream", DamagedStream}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(PngWholeDecodeTest, ImageDataInSeveralChunksIsJoined) {
  const std::vector<uint32_t> px = Pixels(4, 3);
  const std::string stream = test::FilteredPngStream(px, kW, kH, 4, {4, 3});
  // A third of the stream plus one byte makes at most three chunks: 100 bytes would split into 34,
  // 34 and 32.
  const std::string png = test::PngAround(stream, kW, kH, 4, stream.size() / 3 + 1);
  ASSERT_NE(png.find("IDAT", png.find("IDAT") + 4), std::string::npos);
  Surface whole = Target();
  ASSERT_TRUE(DecodePngWhole(Bytes(png), png.size(), 4, kMostChunk, PictureMode::Alpha, whole));
  EXPECT_EQ(PixelsOf(whole), Premultiplied(px));
  // A chunk over the limit leaves the file to libspng's own limits.
  Surface limited = Target();
  // A quarter of the stream is less than the first chunk's third, so the limit is passed at once:
  // 25 against 34 in a stream of 100 bytes.
  EXPECT_FALSE(DecodePngWhole(Bytes(png), png.size(), 4, stream.size() / 4, PictureMode::Alpha, limited));
}

// An RGB picture with a transparency chunk keeps its transparent colour:
// that kind is left to libspng, which applies it.
TEST(PngWholeDecodeTest, TransparentColourOfAnRgbPictureIsKept) {
  std::vector<uint32_t> px(static_cast<std::size_t>(kW) * kH, 0xFF102030u);
  px[5] = 0xFFAABBCCu;
  std::string trns;
  // For an RGB picture tRNS holds three 16-bit samples, high byte first, so the colour is written
  // as 00 AA 00 BB 00 CC.
  for (int v : {0xAA, 0xBB, 0xCC}) {
    test::Put8(trns, 0);
    test::Put8(trns, static_cast<uint32_t>(v));
  }
  const std::string png = test::PngAround(test::FilteredPngStream(px, kW, kH, 3, {1}), kW, kH, 3, 1u << 20,
                                          test::PngChunk("tRNS", trns));
  const PictureLoad load = DecodePicture(Bytes(png), png.size(), PictureMode::Alpha);
  ASSERT_TRUE(load.Ok());
  // Only pixel 5 has the transparent colour, and premultiplied it becomes plain 0; its neighbour
  // shows that other colours stay opaque.
  EXPECT_EQ(load.picture.Pixel(5, 0), 0u);
  EXPECT_EQ(load.picture.Pixel(6, 0), 0xFF102030u);
}

}  // namespace
}  // namespace dw::platform::png_whole_test
