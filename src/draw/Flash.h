#pragma once
// The host of one movie on a screen: a control that holds a movie player
// over its whole area, gives it the movie and its variables, shows the
// screen's picture behind it (a copy taken when asked) and hands the movie's
// commands and the pointer events on the control to the screen.
//
// The player comes from the object factory (kMoviePlayerName). No movie
// player exists on Linux, so movies are not played: the simulated player
// keeps the movie and its variables and passes on the commands it is handed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/system/MoviePlayer.h"
#include "platform/forms/PictureBox.h"
#include "shell/ScreenHandle.h"

namespace dw {

class Flash : public platform::PictureBox {
 public:
  Flash(platform::Form& owner, std::string name, int index);
  ~Flash() override;

  // MakeTransparent copies the screen's picture behind the movie.
  bool Transparent = true;
  // The screen whose picture layer 4 lies behind the movie.
  ScreenHandle Host;

  // The place in the screen's pixels, fractions kept; the control itself
  // stands on the nearest whole pixels.
  void SetPlace(double left, double top, double width, double height);
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }

  // The player's movie; "" when it has none or cannot say.
  std::string Movie() const;
  // Gives the player the movie and sizes it to the control; each step goes
  // on when the player fails.
  void SetMovie(const std::string& path);
  // Sets a movie variable; a failure is ignored.
  void SetVar(const std::string& var, const std::string& Value);
  // Our controls have no window of their own: the window holding the movie.
  uint64_t hwnd() const;
  // Copies layer 4 of the screen under the control onto it, one row down
  // (row r shows the screen's row Y + r + 1), unless Transparent is off.
  // A failure tells the user to lower the screen limit.
  void MakeTransparent(int32_t X, int32_t Y);

  // The player, when the factory made one.
  platform::MoviePlayer* Player() const { return player_.get(); }

  // The movie sent a command. The pointer events are the control's own
  // OnMouseDown, OnMouseMove and OnMouseUp, in the control's pixels.
  std::function<void(std::string& CommandName, std::string& Parameter)> FlashCommand;

  bool TakesFocus() const override { return false; }

 protected:
  void Showing() override { SizePlayer(); }

 private:
  void SizePlayer();
  void OnPlayerCommand(const std::string& command, const std::string& args);

  std::unique_ptr<platform::MoviePlayer> player_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace dw
