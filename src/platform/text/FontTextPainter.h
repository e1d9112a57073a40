#pragma once
// Gives labels and text boxes their text: installs the text painter of the
// forms runtime, drawing with the fonts of FontCache and the
// control's colour, alignment and word wrap.
namespace dw::platform {

void InstallFontTextPainter();

}  // namespace dw::platform
