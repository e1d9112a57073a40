// Route instructions made fit for speech, in both forms: the departure's
// tail, the arrival's place, the short form's lead, the repeated road
// number in brackets, and the spoken abbreviations (inside words too).
#include <gtest/gtest.h>

#include <string>

#include "navigation/map/SpeakableDirection.h"

namespace dw::test {
namespace {

// Checks SpeakableDirection from a table of instruction texts. Each row holds a text and the two
// results expected from it, the long form asked for with false and the short one with true. The
// loop passes each text through both forms. A second test covers very long texts, NUL bytes and
// texts that shrink to nothing.
struct SpokenCase {
  const char* text;
  const char* longForm;
  const char* shortForm;
};

TEST(SpeakableDirection, EveryRuleInBothForms) {
  // The short form can drop a lead up to the first comma: "At exit 5, turn RIGHT onto Main St"
  // becomes "turn RIGHT onto Main St", yet "Turn LEFT, then turn RIGHT" stays whole.
  const SpokenCase cases[] = {
      {"Depart Start on Main St (North) for 0.2 mi, then turn left", "Depart Start on Main St, North, for 0.2 mi",
       "Depart Start on Main St, North, for 0.2 mi"},
      {"Arrive End", "End", "End"},
      {"arrive End, on the left", "End", "End"},
      {"At exit 5, turn RIGHT onto Main St", "At exit 5, turn RIGHT onto Main St", "turn RIGHT onto Main St"},
      {"Turn LEFT, then turn RIGHT", "Turn LEFT, then turn RIGHT", "Turn LEFT, then turn RIGHT"},
      {"Keep RIGHT onto US-101 N [US-101 N]", "Keep RIGHT onto U.S. 101 North ", "Keep RIGHT onto U.S. 101 North "},
      {"Turn LEFT onto Main St [County 12]", "Turn LEFT onto Main St, County 12]", "Turn LEFT onto Main St, County 12]"},
      {"Turn LEFT onto Main St [County 12", "Turn LEFT onto Main St ", "Turn LEFT onto Main St "},
      {"Third St", "ThiRd. St", "ThiRd. St"},
      {"Take SR-9 W to NE Elm Rd", "Take Route 9 West to North East Elm Rd.", "Take Route 9 West to North East Elm Rd."},
      {"Bear S onto E Ave, SW of Lake", "Bear South onto East Ave, South West of Lake", "SW of Lake"},
      {"Continue (toll) road", "Continue, toll, road", "Continue, toll, road"},
      {"", "", ""},
  };
  for (const SpokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SpeakableDirection(c.text, false), c.longForm);
    EXPECT_EQ(SpeakableDirection(c.text, true), c.shortForm);
  }
}

TEST(SpeakableDirection, HugeAndOddTextsComeBackWhole) {
  const std::string huge(10000, 'r');
  // The last "r" and the "d" together make "rd", spoken as "Rd.", so 9999 of the 10000 stay as
  // they were.
  EXPECT_EQ(SpeakableDirection(huge + "d", false), std::string(9999, 'r') + "Rd.");
  // The explicit length 4 carries the NUL into the string, where a plain literal would end. The
  // open bracket is cut and the NUL stays, leaving 3 bytes.
  EXPECT_EQ(SpeakableDirection(std::string("a\0b[", 4), true), std::string("a\0b", 3));
  EXPECT_EQ(SpeakableDirection("[]", true), "");
}

}  // namespace
}  // namespace dw::test
