#pragma once
// Finding loaded screens by their skin file name.
#include <string_view>

namespace dw {

// The slot of the loaded screen whose tag is name (exact, case included), or
// -1. Always -1 until a screen is current (the start-up has shown the main
// menu); of two slots with one tag, the higher wins; empty slots are passed.
int FindScreen(std::string_view name);

}  // namespace dw
