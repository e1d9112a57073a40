// The RDS decoder on its own: groups put together from blocks, the record
// of the station's data, the decoder state with its share of bad blocks,
// and garbage that must cost nothing but itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "radio/RdsDecoder.h"
#include "support/RdsGroups.h"

namespace dw::test {
namespace rdsdecoder {

struct DecoderFixture : ::testing::Test {
  platform::SteadyTime now{};
  RdsDecoder decoder{false, [this] { return now; }};
  RdsStation station{0x0D3A, "ALPHA FM", "Hello road", 10, true, true, {10450, 9990}};

  // One pass of the station: its four name segments and the text's, the
  // groups taking turns as a station sends them.
  void Pass() {
    for (int segment = 0; segment < 4; ++segment) {
      Feed(Group0A(station, segment));
      Feed(Group2A(station, segment));
    }
  }
  void Feed(const std::vector<v4l2_rds_data>& blocks) { decoder.Add(blocks); }
  std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }
};

TEST_F(DecoderFixture, TheRecordHoldsTheStationOnceItsIdentificationCame) {
  RdsDecoderRecord record;
  EXPECT_NE(decoder.EvalData(record), 0) << "nothing decoded yet";
  Pass();
  ASSERT_EQ(decoder.EvalData(record), 0);
  EXPECT_EQ(record.PI, 0x0D3A);
  EXPECT_EQ(record.ProgrammeType, 10);
  EXPECT_TRUE(record.TP);
  EXPECT_TRUE(record.TA);
  EXPECT_NE(Text(record.PS), "ALPHA FM") << "the name counts only after its second pass";
  Pass();
  ASSERT_EQ(decoder.EvalData(record), 0);
  EXPECT_EQ(Text(record.PS), "ALPHA FM");
  EXPECT_EQ(Text(record.RT).substr(0, 10), "Hello road");
  ASSERT_EQ(record.AFCount, 2);
  EXPECT_THAT(std::vector<uint32_t>(record.AF.begin(), record.AF.begin() + 2),
              ::testing::UnorderedElementsAre(104'500'000u, 99'900'000u));

  // Stopped for a change of frequency, it forgets and ignores what comes.
  decoder.Stop();
  Pass();
  EXPECT_NE(decoder.EvalData(record), 0);
  decoder.Start();
  Pass();
  EXPECT_EQ(decoder.EvalData(record), 0);
}

TEST_F(DecoderFixture, AGroupWithAFlaggedBlockIsDroppedWhole) {
  RdsDecoderRecord record;
  for (int pass = 0; pass < 3; ++pass)
    for (int segment = 0; segment < 4; ++segment) {
      std::vector<v4l2_rds_data> group = Group0A(station, segment);
      group[3].block |= V4L2_RDS_BLOCK_ERROR;  // the name's characters
      Feed(group);
    }
  EXPECT_NE(decoder.EvalData(record), 0) << "not even the identification of block A counts";
  // Good text groups bring the identification; the name stays unknown.
  for (int segment = 0; segment < 3; ++segment) Feed(Group2A(station, segment));
  ASSERT_EQ(decoder.EvalData(record), 0);
  EXPECT_EQ(record.PI, 0x0D3A);
  EXPECT_EQ(Text(record.PS), std::string(8, '\0')) << "no name from bad groups";
}

struct ErrorCase {
  const char* label;
  size_t blocks, flagged;
  uint32_t level;
};

TEST_F(DecoderFixture, TheStateTellsSignalAndTheShareOfBadBlocks) {
  const ErrorCase cases[] = {
      {"none flagged", 64, 0, 0},
      {"half of the last 64", 64, 32, 63},
      {"a third", 48, 16, 42},
      {"all", 64, 64, 127},
      {"half of 128: only the last 64 count", 128, 32, 0},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    decoder.Start();
    std::vector<v4l2_rds_data> blocks;
    for (size_t i = 0; i < c.blocks; ++i) {
      v4l2_rds_data b{0x12, 0x34, static_cast<uint8_t>(i % 4)};
      // The flagged ones come first, so that later good ones push them out.
      if (i < c.flagged) b.block |= V4L2_RDS_BLOCK_ERROR;
      blocks.push_back(b);
    }
    Feed(blocks);
    EXPECT_EQ(decoder.DecoderState(65535) >> 4, c.level);
  }
  EXPECT_EQ(decoder.DecoderState(65535) & 15, 0u);
  EXPECT_EQ(decoder.DecoderState(0) & 15, 15u);
  EXPECT_EQ(decoder.DecoderState(32768) & 15, 8u);
  EXPECT_EQ(decoder.DecoderState(-5) & 15, 15u) << "out of range is clamped";

  now += std::chrono::milliseconds(1999);
  EXPECT_EQ(decoder.DecoderState(65535) >> 4, 0u);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(decoder.DecoderState(65535) >> 4, 127u) << "no block for 2 s";
}

TEST_F(DecoderFixture, GarbageBlocksCostNothingButThemselves) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<v4l2_rds_data> garbage(10'000);
  for (auto& b : garbage)
    b = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
  Feed(garbage);
  // Block numbers past C' are no block at all: counted bad, not decoded.
  std::vector<v4l2_rds_data> beyond;
  for (uint8_t n : {5, 6, 7, 5, 6, 7, 5, 6}) beyond.push_back({0xFF, 0xFF, n});
  decoder.Start();
  Feed(beyond);
  EXPECT_EQ(decoder.DecoderState(65535) >> 4, 127u);
  // The station still decodes after it.
  Pass();
  Pass();
  RdsDecoderRecord record;
  ASSERT_EQ(decoder.EvalData(record), 0);
  EXPECT_EQ(Text(record.PS), "ALPHA FM");
}

}  // namespace rdsdecoder
}  // namespace dw::test
