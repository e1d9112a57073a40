#pragma once
// The picture line of a skin file: names separated by "," and nothing else
// special (a blank belongs to the name, names keep their case), each a path
// relative to the skin folder.
#include <optional>
#include <string>
#include <vector>

namespace dw {

// The names in order. An empty line names nothing; "a,,b" names three, the
// second empty.
std::vector<std::string> SplitPictureList(const std::string& line3);

// The existing file a name stands for in the skin folder ("\" allowed, any
// letter case); nullopt when it names no file (an empty name names the
// folder itself, which is not a picture).
std::optional<std::string> SkinPicturePath(const std::string& skinFolder, const std::string& name);

// The names with neither a file nor a folder under the skin folder, each
// followed by CR LF and listed once; "" when every name is there.
std::string MissingSkinPictures(const std::string& skinFolder, const std::vector<std::string>& names);

// The name's last three characters are "png", in any case.
bool NamesPng(const std::string& name);
// The name's last four characters are ".png", in any case.
bool NamesDotPng(const std::string& name);

}  // namespace dw
