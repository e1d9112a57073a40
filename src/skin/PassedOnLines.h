#pragma once
// Item lines the loader passes on with little work of its own: the picture
// indicators ("J", "M"), which get their code from the skin file's name, and
// the plug-in line ("X"), which names a plug-in of the skin.
#include <string>

namespace dw {

class SkinForm;

// The code a picture indicator line gets on the screen of that skin file
// (any case): "PICTURE:A" on the picture viewer, "COVERART" on the browser,
// launcher and phone screens, "ALBUMART" on every other.
std::string PictureIndicatorCode(const std::string& skinFile);

// J,left,top,width,height[,code]: an indicator line with the code for the
// skin file appended in double quotes. A line with a code of its own keeps
// it; the appended field is then left over.
void AddPictureIndicatorLine(SkinForm& screen, const std::string& skinFile, const std::string& line);

// X,name: the plug-in named by the line from its third character on,
// trimmed, loaded as one of the skin's. A name holding a comma, or none at
// all, loads nothing.
void ApplyPlugInLine(const std::string& line);

}  // namespace dw
