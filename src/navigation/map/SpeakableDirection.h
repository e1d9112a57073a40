#pragma once
// A route instruction made fit for a voice: the distance tail of a
// departure and the "At ..., " lead of a turn dropped (the short form), the
// road number in brackets dropped where it repeats the road, and the
// abbreviations spoken as words ("US-" as "U.S. ", " N " as " North ").
#include <string>

namespace dw {

// Short leaves only the manoeuvre itself, for the announcement just before
// the turn. The abbreviation table applies inside words too ("Third"
// becomes "ThiRd."), as the voice reads the text back anyway.
std::string SpeakableDirection(std::string text, bool shortForm);

}  // namespace dw
