#pragma once
// The finger-operated list of the skinned screens. Every screen carries four
// (PL: playlist and channel lists, DL: the folder browser, PB: phone book,
// CL: the custom list). The list holds typed rows (see ItemText.h), a
// selection, and reports touches to its screen through Events, one queued
// tag per tick of its event timer. A browser list (DL) fills itself from
// folders, folder shortcuts (browse.dwl) and M3U playlists; any list can be
// saved to and loaded from a list file.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/forms/Control.h"
#include "platform/text/Font.h"
#include "platform/forms/Label.h"
#include "platform/loop/Timer.h"
#include "shell/ScreenHandle.h"
#include "touchlist/FastListState.h"
#include "touchlist/TouchListEvents.h"
#include "touchlist/TouchListView.h"
#include "touchlist/RowIcon.h"

namespace dw {

class TouchList : public platform::Control {
 public:
  // Made hidden: the skin places and shows it.
  TouchList(platform::Form& owner, std::string name, int index);

  // Settings the skin loader and the screens write directly.
  std::string FileTypes;           // extensions a folder listing shows ("mp3,wma"; "*.*" every file)
  bool ShowDirs = false;           // a folder browser: fills itself from `path` at its first show
  bool ShowIcons = false;          // draw type icons
  std::string Fname = "Arial";     // font; a trailing ":b" means bold
  std::string FSize = "12";        // font size as text
  int32_t SelRGB = 0xFFFF;         // text colour of the selected row
  int32_t SelBackRGB = 0x80;       // back colour of the selected row
  int32_t DirRGB = 0xFFFFFF;       // text colour of folder-like rows
  int32_t FileRGB = 0xFFFFFF;      // text colour of other rows
  int32_t DirCount = 0;            // folder-like rows a fill put at the top
  int16_t Charset = 0;             // character set of the font
  bool Transparency = false;       // draw over the screen's background
  int16_t Source = 0;              // 0 folder or plain rows, 1 media library, 2 iPod, 3 iPod playlists
  std::string UpText;              // the library or iPod category last entered
  int16_t Alignment = 0;           // row text: 0 left, 1 right, 2 centre
  int16_t DisplayMode = 0;         // 0-2 label modes, 3 fast display mode
  int32_t IconHeight = 0;
  int32_t IconWidth = 0;
  int16_t ShowExt = -1;            // titles made from file names keep the extension
  bool ListChanged = false;        // set by every change of the rows; cleared by its reader
  std::string SelBMP;              // fast mode: picture of the selected row
  std::string UnSelBMP;            // fast mode: picture of the other rows
  std::string EndBMP;              // fast mode: picture of the end row
  int32_t BackRGB = 0;             // back colour
  int32_t LineColor = 0xA0A0A0;    // fast mode: separator lines
  int16_t UseLimit = 2;            // fast mode: scrolling at the list ends; 0 none
  int32_t MaxSpeed = 50;           // fast mode: pixels per tick at most
  double DragForce = 0.7;          // fast mode: slowing in pixels per tick per tick
  bool ReInit = false;             // fast mode: rebuild the surfaces on the next frame

  // The screen this list sits on: its composed layer is copied under the
  // rows and its cover pattern names the folder pictures. Empty on a plain
  // form, where the form's own picture is copied instead.
  ScreenHandle Host;

  // The screen connects these.
  TouchListEvents Events;
  // The drawing's view of the rows.
  TouchListView View;
  // The fast display mode's surfaces, metrics and motion.
  FastListState Fast;
  // When this list last reloaded the media library and the iPod database.
  std::filesystem::file_time_type LastLibraryDate{};
  std::filesystem::file_time_type LastIpodDate{};

  // Called once by the screen before the first show, with the list's place
  // on the screen: prepares the drawing and starts the event delivery.
  void MakeTransparent(int32_t x, int32_t y);

  // Highest item index (0 for the empty list).
  int32_t Max() const;
  // The selection. Setting clamps to 0..Max and queues "CLCK" & it; setting
  // the current selection does nothing.
  int32_t Value() const { return value_; }
  void SetValue(int32_t n);
  // Visible rows.
  int32_t Lines() const;
  // The value of the selected item.
  std::string Text() const;
  // Appends "LST" & item (a value, optionally LF and a display text).
  void AddItem(std::string_view item);
  void RemoveItem(int32_t item);
  // Below 0 empties the list; else keeps items 0..max.
  void Clear(int32_t max = -1);
  // Scrolls the selection to the middle; queues "SCRL".
  void CenterList();
  // The folder a browser list shows, ending in "/"; "" while a playlist is
  // shown. Setting shows that folder.
  const std::string& path() const { return path_; }
  void SetPath(std::string_view folder);

  // Readers: "" or false for an index out of range.
  std::string GetItem(int32_t n, bool stripNumber = false) const;
  std::string GetDesc(int32_t n) const;
  bool HasDesc(int32_t n) const;
  std::string GetType(int32_t n) const;
  // Item n becomes typ & item.
  void SetItem(int32_t n, std::string_view item, std::string_view typ = "LST");
  // The item on the top row.
  int32_t TopLine() const;
  // Opens the selected folder, shortcut or playlist; true when the list
  // changed. False on a playable row: the screen then plays it.
  bool GoIn();
  // Shows the parent folder with the folder just left selected; true when
  // it did.
  bool GoOut();
  // Every item text, whole, joined by CR.
  std::string GetList() const;
  // Throw std::runtime_error when the file cannot be written or read;
  // loading a missing file changes nothing.
  void SaveList(const std::string& fname);
  void LoadList(const std::string& fname, bool plain = false);
  // Picture files of the folder and media-file icons.
  void SetFolderIco(std::string s) { folderIco_ = std::move(s); }
  void SetMediaIco(std::string s) { mediaIco_ = std::move(s); }
  const std::string& FolderIco() const { return folderIco_; }
  const std::string& MediaIco() const { return mediaIco_; }
  // Fast display mode (FastListDrawing.cpp): builds its surfaces (false,
  // after a log line, when it cannot start), redraws every row from an
  // item, draws one row (an item text, or the end row), and shows the
  // visible rows (over the background, sliding in or out).
  bool Init();
  void DrawList(int32_t firstItem);
  void DrawLine(int32_t row, bool selected, std::string_view text, bool endRow = false);
  void Present();
  // Presents when the frame would show something new (the tick's way).
  void PresentChanges();
  // What the fast mode shows now, of the list's size; empty before it has
  // shown anything or after the list was resized.
  platform::ConstSurfaceView ShownFrame() const;
  // A skin colour (red in the low byte) as a pixel value (blue in the low byte).
  static int32_t SwapRGB(int32_t colour);
  // Keeps the list's last frame for the slide to a new list: "in" slides to
  // the left (the old picture on the left half), else to the right.
  void TakeSlidePicture(bool in);
  // Fast display mode motion (FastListMotion.cpp): one 20 ms frame, the
  // highlight moved to an item (false when it is none), the speed.
  void Draw();
  bool Sel(int32_t index);
  void SetVelocity(double v);
  // The frame timer; runs from the fast mode's start.
  bool Ticking() const { return TimerUpdate.Enabled(); }
  int TickInterval() const { return TimerUpdate.Interval(); }
  // Sorts items start..Max by their whole texts, without regard to case.
  void SortList(int32_t start = 0);

  const std::vector<std::string>& Items() const { return items_; }
  // Tags waiting for delivery, first to go first.
  const std::deque<std::string>& QueuedEvents() const { return EventQueue; }
  // Delivery has started (the list was first shown and its screen is loaded).
  bool DeliveringEvents() const { return delivering_; }
  // The event timer runs only while a tag waits: an idle list never wakes.
  bool EventTimerArmed() const { return TimerEvts.Enabled(); }

  void Unloading() override;
  // The list's own surface (the copied background with the rows over it)
  // at the list's place.
  void Paint(platform::Surface& target) const override;
  // In the fast mode the frame covers the whole list, host picture included.
  std::optional<platform::ConstSurfaceView> CoveringPixels() const override;
  // In the fast mode, showing the rows in place (no slide), the display
  // may show the list surface itself as a layer: the window of it that
  // shows, over the screen's picture where the rows are transparent.
  bool TakeLayer(platform::DisplayLayer& layer) override;

  // Label display modes (TouchListLabels.cpp): the row labels from TopIndex,
  // and the highlight moved to a row (its caption paged when too wide).
  void RefreshLabels();
  void HighlightLabel(int32_t row);
  // The first show: builds the rows once, fills and highlights them.
  void ShowRows();
  // Row label n and row icon n; nullptr past the rows built.
  const platform::Label* RowLabel(int32_t n) const;
  const RowIcon* RowIconAt(int32_t n) const;
  // The font text is measured and the rows are drawn with.
  const platform::FontSpec& ListFont() const { return listFont_; }
  bool Paging() const { return TimerScroll.Enabled(); }
  // Width of a text in the list's font, plus 2.
  int32_t TextWidth(std::string_view text);

 protected:
  void Showing() override;

 private:
  bool FastMode() const { return DisplayMode == 3; }
  const std::string* ItemAt(int32_t n) const;
  // Rows at the bottom of the fast-mode surface that show the list's start
  // again after its end (never below 0).
  int64_t WrappedRows() const;

  void QueueEvent(std::string tag);
  void DeliverNextEvent();

  // Filling (TouchListFill.cpp).
  void FillFromPath();
  // Selects the row below the up entry when there is one, else row 0, and
  // queues its click.
  void SelectFirstRow();
  bool OpenPlaylist(std::string_view name);
  void OpenDvdFolder();

  // The drawing (TouchListDrawing.cpp): font and background copy; false
  // when either cannot be made.
  bool PrepareDrawing(int32_t x, int32_t y);
  void OutOfVideoResources();
  // Icon pictures of the first show, and a row icon's picture by the row's item.
  void LoadIconPictures();
  void SetRowIcon(int32_t row, int32_t item);
  void SetRowCaption(int32_t row, const std::string& caption);
  void ClearRowIcons();
  void UnhighlightRow();
  // Fast display mode internals: the surfaces and metrics of Init, the
  // list's place on the display, the page of a paged caption, the pointer
  // procedure and the double touch.
  void BuildFastSurfaces();
  // The selection the fast mode starts with, and its click.
  void StartFastSelection();
  void LoadRowPictures(int w);
  void LoadPlainIcons();
  bool FastIconsAvailable() const;
  void RefreshWinRect();
  // Rows [top, bottom) of the list surface were drawn or moved.
  void ListRowsChanged(int top, int bottom);
  // Puts the transparent rows shown over the screen's picture into the frame.
  void MergeRows() const;
  void ShowFastPage(const std::string& page);
  void DrawItemOnRows(int32_t item, bool selected);
  void FastTick();
  void MoveRows();
  // Moves the list surface's rows by one, up or down. A scroll moves where
  // the rows lie (RowsTop) and copies them only at the surface's edges; a
  // whole redraw (copy) keeps them at its top.
  void ShiftListSurface(bool up, bool copy = false);
  void ShiftRowsUp(int32_t n, int32_t cycle);
  void ShiftRowsDown(int32_t n, int32_t cycle);
  void DrawSurfaceRow(int32_t row, int32_t item, int32_t n);
  void ClampAtEnds(int32_t n);
  void GlideOrSlow();
  void FollowFinger();
  void FastPointer(float x, float y);
  void FastDoubleTouch();
  bool FingerDown();
  // One caption paging step (TouchListPaging.cpp).
  void PageCaption();
  void ShowPage(const std::string& page);
  // Library and iPod categories (TouchListLibrary.cpp): at the music root
  // the library's and the iPod's entry points, after reloading each when its
  // file changed; opening a category, genre, artist, album or playlist row;
  // and the rows of a category name, or of the current selection's songs for
  // any other text.
  void AddLibraryEntries();
  void ReloadLibraryWhenChanged();
  void ReloadIpodWhenChanged();
  bool OpenLibraryCategory();
  void FillFromLibrary(const std::string& text, bool refine);

  std::vector<std::string> items_{""};
  int32_t value_ = 0;
  std::string path_;
  std::deque<std::string> EventQueue;
  // Delivers one queued tag per tick, 1 ms apart; armed while a tag waits
  // once MakeTransparent has started delivery, disarmed when the queue empties.
  platform::Timer TimerEvts;
  void ArmEventTimer();
  bool delivering_ = false;
  bool unloaded_ = false;
  std::string folderIco_;
  std::string mediaIco_;

  // Label display modes (TouchListLabels.cpp).
  platform::Label& NewRowLabel(int32_t n);
  void LayOutRowList();
  void LayOutIconGrid();
  void ChooseTopIndex();
  // The text colour of the item now on a row.
  int32_t RowColour(int32_t row) const;
  void IconPass();

  // Pointer input of the label modes (TouchListTouch.cpp).
  void ListMouseDown(int button, float x, float y);
  void ListDblClick();
  // The row label or icon under a point; -1 for the background.
  int32_t RowAt(int x, int y) const;
  int32_t BackgroundRow(int x, int y) const;
  void RowTouch(int32_t row);
  void RowDoubleTouch(int32_t row);
  bool RowInRange(int32_t row) const;

  // The copy of the screen under the list, the row labels and icons over it.
  platform::Surface Background;
  std::vector<std::unique_ptr<platform::Label>> RowLabels;
  std::vector<RowIcon> RowIcons;
  platform::Surface FolderPicture, MediaPicture;
  // Pages a too-wide selected caption every 2.5 s.
  platform::Timer TimerScroll;
  // The fast mode's frame, every 20 ms less the time the last one took.
  platform::Timer TimerUpdate;
  platform::FontSpec listFont_;
  std::shared_ptr<platform::Font> hFont;
  // The last accepted row touch; none before the first.
  std::optional<platform::SteadyTime> LastTouchTime;
  // The last press, for the double click that follows it.
  int lastDownButton_ = 0;
  int lastDownX_ = 0, lastDownY_ = 0;
};

}  // namespace dw
