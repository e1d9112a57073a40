/*
 * Turns a maneuver's distance and name into what a screen shows. Both functions depend on their
 * argument alone; the link form passes them values it got from the navigation program.
 */
#include "navigation/mapmonkey/ManeuverTexts.h"

namespace dw {
namespace {

struct ManeuverPictureRow {
  std::string_view maneuver;
  const char* picture;
};

// Compared with their letter case: "turn left" is no maneuver name.
constexpr ManeuverPictureRow kManeuverPictureRows[] = {
    {"No Solution", "MM_NoSolution.jpg"},
    {"Straight", "MM_Straight.jpg"},
    {"Turn Left", "MM_TurnLeft.jpg"},
    {"Turn Right", "MM_TurnRight.jpg"},
    {"U Turn", "MM_UTurn.jpg"},
    {"Roundabout U Turn", "MM_RoundaboutTurn.jpg"},
    {"Roundabout Left", "MM_RoundaboutLeft.jpg"},
    {"Roundabout Right", "MM_RoundaboutRight.jpg"},
    {"Roundabout Straight", "MM_RoundaboutStraight.jpg"},
    {"Keep Left", "MM_KeepLeft.jpg"},
    {"Keep Right", "MM_KeepRight.jpg"},
    {"Keep Straight", "MM_Straight.jpg"},
    {"Exit to Roundabout", "MM_ExitToRoundabout.jpg"},
    {"Arrive at Destination", "MM_Arrive.jpg"},
    {"Unknown", "MM_Unknown.jpg"},
};

}  // namespace

std::string ManeuverDistanceText(int32_t metres) {
  if (metres == 0) return {};
  if (metres <= 100) return std::to_string(metres) + " METERS";
  if (metres <= 1000) return std::to_string(metres / 100 * 100) + " METERS";
  const int32_t tenths = metres / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " KM";
}

// An empty name matches no row and so gets the empty picture too.
std::string ManeuverPictureFile(std::string_view maneuver) {
  for (const ManeuverPictureRow& row : kManeuverPictureRows)
    if (row.maneuver == maneuver) return row.picture;
  return "MM_Empty.jpg";
}

}  // namespace dw
