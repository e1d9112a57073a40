#pragma once
// The display on a real screen: one SDL window, full-screen or of a given
// size, showing each frame scaled to the window; SDL's input is handed to the
// InputRouter.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace dw::platform {

class SdlDisplay : public Display {
 public:
  // Frames of width x height, or of the screen's size when full-screen; the
  // window has no decorations, and one of the screen's own size is opened
  // full-screen. nullptr, with a log line, when SDL cannot open a window; why
  // then holds SDL's reason.
  static std::unique_ptr<SdlDisplay> Open(int width, int height, bool fullscreen, std::string* why = nullptr);
  ~SdlDisplay() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const Surface& frame) override;
  void PresentRows(const Surface& frame, int top, int bottom) override;
  void PresentArea(const Surface& frame, const Rect& area) override;
  // The layer's picture lives in a texture of its own (its key colour
  // turned into transparency), the screen's picture under it in another;
  // each frame copies the window of it that shows. False when a texture
  // cannot be made.
  bool ShowLayer(const DisplayLayer& layer) override;
  void DropLayer() override;
  // What the window shows, read back from the renderer; false when it
  // cannot be read.
  bool ReadShown(Surface& into);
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

  // The layer.
  SDL_Texture* layerTexture_ = nullptr;
  SDL_Texture* underTexture_ = nullptr;
  int layerWidth_ = 0, layerHeight_ = 0, underWidth_ = 0, underHeight_ = 0;
  std::optional<uint32_t> layerKey_;
  bool layerShown_ = false;
  Rect layerSource_, layerPlace_;
  // Rows of a keyed picture on their way to the texture.
  std::vector<uint32_t> keyedRows_;

  // The window events that change its state go to the handlers; the rest
  // of the events to the input translator.
  bool WindowStateEvent(const SDL_Event& e);
  // Draws the frame's texture and the layer over it, and shows that.
  void Render();
  void Draw();
  // A streaming texture of that size in *texture, made anew when its size
  // differs; false when SDL cannot make one.
  bool SizedTexture(SDL_Texture*& texture, int& width, int& height, int w, int h);
  // The layer's changed rows (or all of them) and `under` into the textures.
  bool UploadLayer(const DisplayLayer& layer);
  void UploadRows(const DisplayLayer& layer, int top, int bottom);
};

}  // namespace dw::platform
