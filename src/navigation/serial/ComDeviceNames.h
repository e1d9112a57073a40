#pragma once
// Which device a port's name stands for on this system.
#include <string>
#include <string_view>

namespace dw {

// "\\.\COM" & n (n 1 to 99, any case) is the device named by the dw.ini key
// "comdevice" & n (for example "comdevice4=/dev/ttyUSB0"), else
// /dev/ttyS(n-1); any other name stands as given.
std::string ComDevicePath(std::string_view name);

}  // namespace dw
