#pragma once
// Gives labels and text boxes their text: installs the text painter of the
// forms runtime, drawing with our fonts (kept open per spec) and the
// control's colour, alignment and word wrap.
namespace dw::platform {

void InstallFontTextPainter();

}  // namespace dw::platform
