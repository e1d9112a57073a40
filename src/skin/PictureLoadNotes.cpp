/*
 * Runs load steps one at a time and folds their failures, thrown or reported, into flags that stay
 * set and the text of the latest failure.
 */
#include "skin/PictureLoadNotes.h"

#include <exception>
#include <new>

namespace dw {

void PictureLoadNotes::Run(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {  // OutOfDrawingMemory too
    Note(platform::PictureError::OutOfMemory);
  } catch (const std::exception& e) {
    NoteFailure(e.what());
  } catch (...) {
    NoteFailure("Unknown error");
  }
}

void PictureLoadNotes::Note(platform::PictureError error) {
  if (error == platform::PictureError::None) return;
  if (error == platform::PictureError::InvalidPicture) invalidPicture_ = true;
  if (error == platform::PictureError::OutOfMemory) outOfMemory_ = true;
  // Comes after the cause flags: a later failure replaces this text but leaves the causes set.
  NoteFailure(platform::PictureErrorText(error));
}

void PictureLoadNotes::NoteFailure(std::string text) {
  anyFailed_ = true;
  lastText_ = std::move(text);
}

}  // namespace dw
