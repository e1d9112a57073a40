#pragma once
// The picture of a contact or caller: the file named after the contact in
// the folder of the setting "contactspicturespath".
#include <string>
#include <string_view>

namespace dw {

// "contactspicturespath" & name & ".jpg" (the setting's "\" and drive
// letter mapped). "" for a name holding "/", "\", ".." or a control
// character: names come from the phone's books, and a peer's text never
// names a file outside the pictures folder.
std::string ContactPicturePath(std::string_view name);

}  // namespace dw
