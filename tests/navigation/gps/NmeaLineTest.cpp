// Taking NMEA lines apart in place: checksums, fields and the numbers in
// them, "C" locale whatever the system's own.
#include "navigation/gps/NmeaLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace dw::test {
namespace nmea_line {

struct ChecksumCase {
  const char* line;
  NmeaChecksum expected;
};

// The checksum is the XOR of the characters between "$" and "*", written as two hex digits of
// either case at the line's end, before an optional carriage return. "$*00" is good because the
// XOR of nothing is 0. A star with anything else after it is Bad, and only a line with no star
// counts as Absent.
TEST(NmeaLine, ChecksumShapes) {
  const ChecksumCase cases[] = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r", NmeaChecksum::Good},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a", NmeaChecksum::Good},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r", NmeaChecksum::Bad},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6\r", NmeaChecksum::Bad},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6G\r", NmeaChecksum::Bad},
      {"$GPRMC,123519,A*6A,junk\r", NmeaChecksum::Bad},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r", NmeaChecksum::Absent},
      {"$*00", NmeaChecksum::Good},
      {"$", NmeaChecksum::Absent},
      {"$*", NmeaChecksum::Bad},
  };
  for (const ChecksumCase& c : cases) {
    NmeaLine l;
    ASSERT_TRUE(SplitNmeaLine(c.line, l)) << c.line;
    EXPECT_EQ(l.checksum, c.expected) << c.line;
  }
  NmeaLine l;
  // False is kept for text that does not start with "$"; a wrong checksum still returns true and
  // shows in the checksum member.
  EXPECT_FALSE(SplitNmeaLine("GPRMC,1*6A", l));
  EXPECT_FALSE(SplitNmeaLine("", l));
}

TEST(NmeaLine, FieldsLeaveOutTheChecksumAndTheCarriageReturn) {
  NmeaLine l;
  ASSERT_TRUE(SplitNmeaLine("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r", l));
  EXPECT_EQ(l.id, "$GPGGA");
  // The id counts as field 0, without its dollar, and the two commas at the end add two empty
  // fields: 13 and 14. Field 15 is past the end and reads as empty too, so callers need the count
  // to tell the difference.
  EXPECT_EQ(l.count, 15u);
  EXPECT_EQ(l.Field(0), "GPGGA");
  EXPECT_EQ(l.Field(6), "1");
  EXPECT_EQ(l.Field(9), "545.4");
  EXPECT_EQ(l.Field(14), "");
  EXPECT_EQ(l.Field(15), "");
  // The same NmeaLine is filled again, so a split must leave nothing of the previous, longer line
  // behind.
  ASSERT_TRUE(SplitNmeaLine("$GPVTG,054.7,T\r", l));
  EXPECT_EQ(l.Field(2), "T");
  ASSERT_TRUE(SplitNmeaLine("$NOCOMMA", l));
  EXPECT_EQ(l.id, "$NOCOMMA");
  EXPECT_EQ(l.count, 1u);
}

// The scan that takes many bytes a step against the plain way, on lines of
// every length and comma pattern: a fault at a step's edge shows here.
TEST(NmeaLine, SameAsAPlainSplitForEveryLengthAndCommaPlace) {
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  auto xorOf = [](const std::string& text) {
    unsigned x = 0;
    // The cast keeps \xff at 255; as a negative char it would set the upper bits of the sum.
    for (char c : text) x ^= static_cast<unsigned char>(c);
    return x;
  };
  // The fixed seed gives the same 3000 lines on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int n = 0; n < 3000; ++n) {
    std::string body;
    const size_t length = random() % 90;
    // The comma stands twice among the nine characters, which makes fields short and many. \x01
    // and \xff bring in a control byte and one with its high bit set.
    for (size_t i = 0; i < length; ++i) body += "AB,9.*\x01,\xff"[random() % 9];
    // Random text hardly ever ends in a matching checksum, so about half the lines without a star
    // are given a correct one.
    if (random() % 2 && body.find('*') == std::string::npos) {
      char tail[4];
      std::snprintf(tail, sizeof tail, "*%02X", xorOf(body));
      body += tail;
    }
    const std::string line = "$" + body;
    // The plain reading: a checksum is "*" and two hex digits at the end.
    std::string payload = body;
    NmeaChecksum expected = NmeaChecksum::Absent;
    const size_t n3 = body.size();
    if (n3 >= 3 && body[n3 - 3] == '*') {
      payload = body.substr(0, n3 - 3);
      // The digits are checked first because std::stoul throws when it finds none. For the body
      // "A*41" the payload is "A", whose XOR is 0x41, so Good is expected.
      expected = hex(body[n3 - 2]) && hex(body[n3 - 1]) &&
                         xorOf(payload) == std::stoul(body.substr(n3 - 2), nullptr, 16)
                     ? NmeaChecksum::Good
                     : NmeaChecksum::Bad;
    } else if (body.find('*') != std::string::npos) {
      expected = NmeaChecksum::Bad;
    }
    NmeaLine l;
    SCOPED_TRACE(line);
    ASSERT_TRUE(SplitNmeaLine(line, l));
    EXPECT_EQ(l.checksum, expected);
    // For a bad line only the verdict is compared; its fields are left unchecked.
    if (expected == NmeaChecksum::Bad) continue;
    std::vector<std::string> fields;
    // Gives one field more than there are commas, so an empty payload still has one empty field.
    for (size_t start = 0;;) {
      const size_t comma = payload.find(',', start);
      fields.push_back(payload.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (fields.size() > NmeaLine::kMaxFields) continue;
    ASSERT_EQ(l.count, fields.size());
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(l.Field(i), fields[i]) << i;
  }
}

// An empty expected value means the text is refused, which is not the same as reading 0.
struct NumberCase {
  const char* field;
  std::optional<double> expected;
};

// The id is read from the line's first eight bytes when they hold its
// comma, and byte by byte otherwise; both must give the same id and key.
TEST(NmeaLine, IdsAndTheirKeysWhereverTheCommaIs) {
  struct IdCase {
    const char* line;
    const char* id;
  };
  // The lengths sit round the eight-byte edge: the comma after "$ABCDEF" is the eighth byte, the
  // one after "$ABCDEFG" the ninth, and "$GPGGA" is shorter than eight with no comma at all.
  const IdCase cases[] = {
      {"$GPRMC,123519,A", "$GPRMC"}, {"$gprmc,1", "$gprmc"},   {"$GPGGA", "$GPGGA"},
      {"$A,", "$A"},                 {"$,GPRMC", "$"},         {"$ABCDEF,x", "$ABCDEF"},
      {"$ABCDEFG,x", "$ABCDEFG"},    {"$ABCDEFGH,x", "$ABCDEFGH"}, {"$NOCOMMAHERE", "$NOCOMMAHERE"},
      {"$PG\xc4X,1", "$PG\xc4X"},
  };
  for (const IdCase& c : cases) {
    const NmeaId id = ReadNmeaId(c.line);
    EXPECT_EQ(id.text, c.id) << c.line;
    EXPECT_EQ(id.key, NmeaIdKey(c.id)) << c.line;
  }
  EXPECT_EQ(NmeaIdKey("$GPRMC"), NmeaIdKey("$gpRmc"));
  EXPECT_NE(NmeaIdKey("$GPRMC"), NmeaIdKey("$GPRMD"));
  // "[" and "{" differ only in bit 0x20, the same bit that separates upper and lower case, so
  // folding every byte blindly would make these ids equal.
  EXPECT_NE(NmeaIdKey("$GP[MC"), NmeaIdKey("$GP{MC"));  // only letters fold
  EXPECT_EQ(NmeaIdKey("$ABCDEFGH"), 0u);                 // longer than a word
}

TEST(NmeaLine, NumbersInTheCLocale) {
  // Four hundred nines exceed the largest double, about 1.8e308, and must be refused, not read as
  // infinity. The string has to outlive the cases, which keep only a pointer to it.
  const std::string longDigits(400, '9');
  const NumberCase cases[] = {
      {"022.4", 22.4},      {"545.4", 545.4},   {"-12.5", -12.5},         {"+3", 3},
      {"08", 8},            {".5", 0.5},        {"7.", 7},                {"0.1234567890123", 0.1234567890123},
      {"", std::nullopt},   {".", std::nullopt}, {"-", std::nullopt},     {"22,4", std::nullopt},
      {"1e3", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},  {"1.2.3", std::nullopt},
      {"12345678901234567.5", 12345678901234567.5},
      {longDigits.c_str(), std::nullopt},
  };
  // The comparison is exact, so the parser must round just as the compiler does for the same
  // literal.
  for (const NumberCase& c : cases) EXPECT_EQ(NmeaNumber(c.field), c.expected) << c.field;
  // Unlike NmeaNumber, this reads as far as the number goes and gives 0 when the text does not
  // start with one.
  EXPECT_EQ(NmeaLeadingNumber("1x"), 1);
  EXPECT_EQ(NmeaLeadingNumber("2.5,"), 2.5);
  EXPECT_EQ(NmeaLeadingNumber("x1"), 0);
  EXPECT_EQ(NmeaLeadingNumber(""), 0);
}

TEST(NmeaLine, DegreesAndMinutes) {
  const NumberCase cases[] = {
      {"4807.038", 48 + 7.038 / 60},
      {"01131.000", 11 + 31.0 / 60},
      {"4807", 48 + 7.0 / 60},
      {"0000.000", 0},
      {"00030.0", 0.5},
      {"9000.0000", 90},
      {"4807.0X8", std::nullopt},
      {"4860.000", std::nullopt},
      {"-4807.038", std::nullopt},
      {"", std::nullopt},
      {".5", std::nullopt},
      {"1234567890123456789.0", std::nullopt},
      {"4807.03800000000000000001", 48 + 7.038 / 60},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(NmeaDegrees(c.field), c.expected) << c.field;
}

}  // namespace nmea_line
}  // namespace dw::test
