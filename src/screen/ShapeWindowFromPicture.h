#pragma once
// Cuts a screen window to its picture: the key colour &HFF00FF is left out.
namespace dw {

class SkinForm;

// The key-colour pixels of its picture, scaled to the shown size W x H, are
// removed from the window's current region (its whole rectangle when it has
// none); the rest of that region is kept, so rectangle cuts stay. The picture read is the base layer
// (layer 3) at the design size OW x OH, or, with fastmode -1, the window's own
// surface at W x H. Nothing changes when the picture cannot be read.
void ShapeWindowFromPicture(SkinForm& screen);

}  // namespace dw
