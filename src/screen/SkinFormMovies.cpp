// A screen's Flash movies: making their controls, and passing the pointer
// events on a movie to the screen's own pointer handling, so that a touch on
// a movie acts as a touch on the screen at that point.
#include "draw/Flash.h"
#include "platform/forms/Form.h"
#include "screen/input/IndexedPointerEvents.h"
#include "screen/SkinFormParts.h"

namespace dw {

Flash& SkinForm::NewMovie() {
  const int index = static_cast<int>(SF.size());
  Flash& movie = window_->Add<Flash>("SF", index);
  movie.SetVisible(false);
  movie.Host = self_;
  const ScreenHandle h = self_;
  BindIndexedPointer(movie, h, index, &SkinForm::MovieMouseDown, &SkinForm::MovieMouseMove, &SkinForm::MovieMouseUp);
  movie.FlashCommand = [h, index](std::string& command, std::string& parameter) {
    if (SkinForm* f = h.Get()) f->MovieFlashCommand(index, command, parameter);
  };
  SF.push_back(&movie);
  return movie;
}

Flash* SkinForm::Parts::Movie(int Index) const {
  if (Index < 1 || static_cast<size_t>(Index) >= owner.SF.size()) return nullptr;
  return owner.SF[static_cast<size_t>(Index)];
}

void SkinForm::MovieMouseDown(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = parts_->Movie(Index))
    Form_MouseDown(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

void SkinForm::MovieMouseMove(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = parts_->Movie(Index))
    Form_MouseMove(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

void SkinForm::MovieMouseUp(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = parts_->Movie(Index))
    Form_MouseUp(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

}  // namespace dw
