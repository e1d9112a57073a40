// A screen's Flash movies: making their controls, and passing the pointer
// events on a movie to the screen's own pointer handling, so that a touch on
// a movie acts as a touch on the screen at that point.
#include "draw/Flash.h"
#include "platform/forms/Form.h"
#include "screen/input/IndexedPointerEvents.h"
#include "screen/frmSkin.h"

namespace dw {

Flash& frmSkin::NewMovie() {
  const int index = static_cast<int>(SF.size());
  Flash& movie = window_->Add<Flash>("SF", index);
  movie.SetVisible(false);
  movie.Host = self_;
  const ScreenHandle h = self_;
  BindIndexedPointer(movie, h, index, &frmSkin::MovieMouseDown, &frmSkin::MovieMouseMove, &frmSkin::MovieMouseUp);
  movie.FlashCommand = [h, index](std::string& command, std::string& parameter) {
    if (frmSkin* f = h.Get()) f->MovieFlashCommand(index, command, parameter);
  };
  SF.push_back(&movie);
  return movie;
}

Flash* frmSkin::Movie(int Index) const {
  if (Index < 1 || static_cast<size_t>(Index) >= SF.size()) return nullptr;
  return SF[static_cast<size_t>(Index)];
}

void frmSkin::MovieMouseDown(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = Movie(Index))
    Form_MouseDown(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

void frmSkin::MovieMouseMove(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = Movie(Index))
    Form_MouseMove(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

void frmSkin::MovieMouseUp(int Index, int Button, int Shift, float X, float Y) {
  if (const Flash* movie = Movie(Index))
    Form_MouseUp(Button, Shift, static_cast<float>(movie->Left() + X), static_cast<float>(movie->Top() + Y));
}

}  // namespace dw
