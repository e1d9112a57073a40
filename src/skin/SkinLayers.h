#pragma once
// Filling a screen's five picture layers from its picture line, in the
// drawing mode that fastmode chooses. Every step that fails is noted and
// skipped; the layers that could be made stay with the screen.
#include <string>
#include <vector>

#include "skin/PictureLoadNotes.h"

namespace dw {

class SkinForm;

struct SkinLayerLoad {
  const std::string& skinFolder;
  const std::string& skinFile;
  SkinForm& screen;
  std::vector<std::string> names;
  PictureLoadNotes notes;

  // Name n of the picture line counted from 1; "" past its end.
  const std::string& Name(size_t n) const;
  // Names 1 and 2 are one picture (compared without regard to case).
  bool BaseIsRestLook() const;
  // The wait screen builds only its base and composed layers, unless its
  // line names exactly four pictures.
  bool SkipsButtonLooks() const;
};

// The files of the layers LoadAlphaLayers reads for a picture line's names,
// in its order; names of no file are left out.
std::vector<std::string> AlphaLayerFiles(const std::string& skinFolder, const std::string& skinFile,
                                         const std::vector<std::string>& names);

// fastmode -1: layers 0 to 3 scaled to the shown size, PNG pictures with
// alpha (a PNG base over the chosen background), layer 4 on the window.
void LoadAlphaLayers(SkinLayerLoad& load);
// fastmode 0 and below -1: layers 0 to 3 as memory bitmaps at the pictures'
// own size, layer 4 on the window.
void LoadBitmapLayers(SkinLayerLoad& load);
// fastmode 1 and above: layers 0 to 3 are the picture boxes 0 to 3 at the
// pictures' own size; layer 4 is the window.
void LoadBoxLayers(SkinLayerLoad& load);

}  // namespace dw
