#pragma once
// The picture part of loading a skin file: its third line names the
// pictures that become the screen's five layers.
#include <string>

namespace dw {

class SkinForm;

// Fills the screen's layers from the picture line (line3), with the screen's
// design size OW x OH and shown size W x H already set and its window sized.
// Answers whether the load may go on with the item lines. On the way:
// - unless silent, names with no file under skinFolder end the load with the
//   "Missing the following skin picture files:" error screen, no layer made;
// - layers are made in the mode fastmode chooses, failures of single steps
//   are logged together as "ERROR: Loading image file(s) for: <skinFile> (...)";
//   a picture the plain modes cannot read (a PNG among them) ends the load
//   when fastmode is 0 or above;
// - the base is drawn onto the window, which is cut to it with enableclipping;
// - names 5 and 6 give the screen's FolderIcon and MediaIcon paths;
// - running out of drawing memory ends the load with the "out of video
//   resources" error screen and lowers screenlimit.
// The layers made stay with the screen when the answer is false.
bool LoadSkinPictures(const std::string& skinFolder, const std::string& skinFile, SkinForm& screen, bool silent,
                      const std::string& line3);

}  // namespace dw
