#pragma once
// The keys the web words type into the outside web browser, by what they do.
namespace dw {

enum class BrowserKey {
  ScrollDown,
  ScrollUp,
  PageDown,
  PageUp,
  History,
  Favorites,
  AddFavorite,
  Back,
  Forward,
  Home,
  Stop,
  ZoomIn,
  ZoomOut,
  ZoomReset,
};

}  // namespace dw
