#pragma once
// The font character set of a screen for the user's locale.
namespace dw {

class frmSkin;

// Unless the locale is an English one, gives the fonts of the screen, its
// controls, its lists and its scrolling labels the character set of the
// locale's code page.
void ApplyLocaleCharset(frmSkin& screen);

}  // namespace dw
