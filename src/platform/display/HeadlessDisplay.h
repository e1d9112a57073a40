#pragma once
// A display without a screen: keeps the last frame in memory, where tests
// read its pixels or dump it as a PNG file. Input comes only from what tests
// hand the InputRouter. Like a screen with a spare plane it shows one layer
// over the frame: it keeps its own copy of the layer's picture and puts the
// two together only when the frame is read.
#include <optional>

#include "platform/display/Display.h"

namespace dw::platform {

class HeadlessDisplay : public Display {
 public:
  // Negative sizes count as 0.
  HeadlessDisplay(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Present(const Surface& frame) override;
  void PresentRows(const Surface& frame, int top, int bottom) override;
  void PresentArea(const Surface& frame, const Rect& area) override;
  bool ShowLayer(const DisplayLayer& layer) override;
  void DropLayer() override;
  void PumpInput(InputRouter& /*input*/) override {}
  // Test input comes over the bus, a descriptor the loop watches.
  bool HasInput() const override { return false; }
  std::string Kind() const override { return "headless"; }

  // What the display shows: the last frame with the layer over it.
  const Surface& Frame() const;
  int FramesPresented() const { return presented_; }
  // How many rows the last frame handed over (all of them for a whole
  // frame; for a layer, the rows of its picture copied).
  int RowsLastPresented() const { return rowsLast_; }
  // Whether a layer shows over the frame.
  bool LayerShown() const { return layer_.has_value(); }
  // Writes what the display shows as PNG; false when nothing was presented
  // or on a write error.
  bool DumpPng(const std::string& path) const;

 private:
  // The display's own copy of a layer.
  struct Layer {
    Surface picture;
    Surface under;
    Rect source;
    Rect place;
    std::optional<uint32_t> keyRgb;
  };
  // The layer's rows and `under` as the update says they changed.
  int TakeLayerPixels(const DisplayLayer& update);

  int width_;
  int height_;
  Surface frame_;
  std::optional<Layer> layer_;
  // The frame with the layer over it, made when it is read.
  mutable Surface shown_;
  mutable bool shownStale_ = true;
  int presented_ = 0;
  int rowsLast_ = 0;
};

}  // namespace dw::platform
