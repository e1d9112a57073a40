#pragma once
// A display without a screen: keeps the last frame in memory, where tests
// read its pixels or dump it as a PNG file. Input comes only from what tests
// hand the InputRouter.
#include "platform/Display.h"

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
  void PumpInput(InputRouter& /*input*/) override {}
  std::string Kind() const override { return "headless"; }

  const Surface& Frame() const { return frame_; }
  int FramesPresented() const { return presented_; }
  // How many rows the last frame handed over (all of them for a whole frame).
  int RowsLastPresented() const { return rowsLast_; }
  // Writes the last frame as PNG; false when none was presented or on a write error.
  bool DumpPng(const std::string& path) const;

 private:
  int width_;
  int height_;
  Surface frame_;
  int presented_ = 0;
  int rowsLast_ = 0;
};

}  // namespace dw::platform
