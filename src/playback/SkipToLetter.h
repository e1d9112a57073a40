#pragma once
// Jumping in the focused list to an item by its first letter ("skipto" on
// the items' values, "skiptodesc" on their display texts).
#include <string_view>

namespace dw {

class SkinForm;

// On the browser list: the first item that is no folder shortcut and whose
// first letter is the letter or a later one ("groupnumbers" files the
// digits under "<"; "circularlist" starts over when the selection is in the
// last letter's group). On any other list: the next item after the
// selection, wrapping, whose first letter is the letter. The letter is the
// first character of `letter`, upper-cased; an empty one selects nothing
// new, and nothing changes when no item fits.
void SkipToLetter(SkinForm& screen, std::string_view letter, bool byDesc);

}  // namespace dw
