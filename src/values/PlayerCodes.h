#pragma once
// The label codes that show what plays: the active source, the track's
// title, number, times and tags, the player's state and rates, the play
// list's name and size, the album, cover and viewer pictures, and the
// mixer's volumes and names; and the prefix codes of play list paths
// ("trackpath", "listpos" k "trackpath") and volumes ("vol;" name).
namespace dw {

class LabelFamilies;

void RegisterPlayerCodes(LabelFamilies& families);
void RegisterPlayerPrefixCodes(LabelFamilies& families);

}  // namespace dw
