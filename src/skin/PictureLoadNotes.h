#pragma once
// What went wrong while a screen's pictures were loaded: each step that
// fails is skipped and noted here, and the load decides at its end what
// the failures mean.
#include <functional>
#include <string>

#include "platform/pictures/Picture.h"

namespace dw {

class PictureLoadNotes {
 public:
  // Runs one step; whatever it throws ends only that step and is noted
  // (running out of memory as out of drawing memory).
  void Run(const std::function<void()>& step);
  // Notes a picture failure; None notes nothing.
  void Note(platform::PictureError error);
  // Notes any other failure with its text.
  void NoteFailure(std::string text);

  bool AnyFailed() const { return anyFailed_; }
  // The text of the most recent failure.
  const std::string& LastText() const { return lastText_; }
  // A file the picture loader could not read as a picture.
  bool InvalidPicture() const { return invalidPicture_; }
  // A drawing surface could not be made.
  bool OutOfDrawingMemory() const { return outOfMemory_; }

 private:
  bool anyFailed_ = false;
  std::string lastText_;
  bool invalidPicture_ = false;
  bool outOfMemory_ = false;
};

}  // namespace dw
