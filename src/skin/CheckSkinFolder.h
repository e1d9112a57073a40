#pragma once
// Whether a skin folder can give the main menu, asked before a folder switch
// tears anything down. It applies the skin loader's own tests of the main
// menu, in the loader's order, and only those: the folder's general.ini,
// the menu.skin file, its header line and the files its picture line names.
// It reads no settings, exec table or plug-ins and changes nothing, so it
// never refuses a folder the loader accepts, nor passes one the loader
// refuses for these reasons. (A picture that is there but does not decode
// is found only by loading it.)
#include <optional>
#include <string>

namespace dw {

// Nothing when the folder passes; else the reason, one line of text.
std::optional<std::string> CheckSkinFolder(const std::string& skinFolder);

}  // namespace dw
