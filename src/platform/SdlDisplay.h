#pragma once
// The display on a real screen: one SDL window, full-screen or of a given
// size, showing each frame scaled to the window; SDL's input is handed to the
// InputRouter.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace dw::platform {

class SdlDisplay : public Display {
 public:
  // Frames of width x height, or of the screen's size when full-screen;
  // nullptr, with a log line, when SDL cannot open a window; why then holds
  // SDL's reason.
  static std::unique_ptr<SdlDisplay> Open(int width, int height, bool fullscreen, std::string* why = nullptr);
  ~SdlDisplay() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const Surface& frame) override;
  void PresentRows(const Surface& frame, int top, int bottom) override;
  void PresentArea(const Surface& frame, const Rect& area) override;
  void PumpInput(InputRouter& input) override;
  std::string Kind() const override { return "sdl"; }
  void WarpPointer(int x, int y) override;
  void Raise() override;
  unsigned long XWindow() const override;
  void ShowPointer(bool visible) override;
  void Minimize() override;
  void Restore() override;

 private:
  SdlDisplay() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<SdlInput> translator_;
  InputRouter* translatorFor_ = nullptr;

  // The window events that change its state go to the handlers; the rest
  // of the events to the input translator.
  bool WindowStateEvent(const SDL_Event& e);
};

}  // namespace dw::platform
