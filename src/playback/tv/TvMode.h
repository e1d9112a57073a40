#pragma once
// TV mode: while the screen "tv.skin" shows, the TV viewer's window (class
// "TV Window") is taken into the screen and the player is borrowed to play
// the TV presets, so the screen's play list lists the channels. The music
// play list waits as music.m3u in the cache folder meanwhile and comes back,
// with its entry, repeat and shuffle, when the screen is left. Every step
// is guarded: a failing one is skipped and the rest go on.
namespace dw {

class SkinForm;

// Enters TV mode for the screen (writes its TVhwnd and OldTVParent). Called
// when "tv.skin" is shown.
void TVEnter(SkinForm& screen);
// Leaves TV mode: the channel kept in channels.ini, the viewer given back
// and hidden, the music list, its place and switches restored, the music or
// the radio resumed.
void TVExit(SkinForm& screen);

}  // namespace dw
