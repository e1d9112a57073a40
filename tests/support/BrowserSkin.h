#pragma once
// A small skin for the system tests of the music browser: 400 x 240 grey
// pictures, an empty main menu and an audio_browser.skin whose browser list
// fills the left 300 pixels with white rows, the selected one black; more
// item lines (buttons in the 100 pixels right of the list) may follow.
#include <cstdint>
#include <string>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw::test {

inline void WriteBrowserSkin(const TempDir& dir, const std::string& moreLines = {}) {
  constexpr int kWidth = 400;
  constexpr int kHeight = 240;
  dir.Write("skin/general.ini", "originalwidth=400\r\noriginalheight=240\r\nshowwidth=400\r\nshowheight=240\r\n"
                                "xposition=0\r\nyposition=0\r\n");
  for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
    dir.Write(std::string("skin/") + name, Bmp24(std::vector<uint32_t>(kWidth * kHeight, 0x808080), kWidth, kHeight));
  const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Browser\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
  dir.Write("skin/menu.skin", header);
  dir.Write("skin/audio_browser.skin",
            header + "SD,0,0,0,0\r\n"
                     "S_DL,0,0,300,240,255,255,255,255,255,255,255,255,255,255,255,255,0,255,0,0,0,0,0,16,"
                     "\"Arial\"\r\n" + moreLines);
}

}  // namespace dw::test
