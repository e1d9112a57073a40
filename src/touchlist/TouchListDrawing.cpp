// The places where the list's drawing and the media library plug in. Until
// they exist the list keeps its rows, selection and events without drawing.
#include "touchlist/TouchList.h"

namespace dw {

// Copying the screen's picture under the list and making the measuring font come with the label display modes.
void TouchList::PrepareDrawing(int32_t /*x*/, int32_t /*y*/) {}

// Filling the row labels from TopIndex with the selection kept visible comes with the label display modes.
void TouchList::RefreshLabels() {}

// Drawing one row of the fast-mode list surface comes with the fast display mode.
void TouchList::DrawLine(int32_t /*row*/, int32_t /*item*/, bool /*selected*/) {}

// Setting the caption of a row label comes with the label display modes.
void TouchList::SetRowCaption(int32_t /*row*/, const std::string& /*caption*/) {}

// Emptying the row icons comes with the label display modes.
void TouchList::ClearRowIcons() {}

// Returning the highlighted row label to its normal look comes with the label display modes.
void TouchList::UnhighlightRow() {}

// Keeping a copy of the list picture for the slide between lists comes with the fast display mode.
void TouchList::TakeSlidePicture() {}

// Paging a selected caption too wide for its row comes with the label display modes.
void TouchList::PageCaption() {}

// Measuring text in the list's font comes with the label display modes; nothing is measured yet.
int32_t TouchList::TextWidth(std::string_view /*text*/) { return 0; }

// The media library and iPod entry points at the music root come with the media library.
void TouchList::AddLibraryEntries() {}

// Opening media library and iPod categories comes with the media library; until then the list stays as it is.
bool TouchList::OpenLibraryCategory() { return false; }

// Building the fast-mode surfaces comes with the fast display mode; until then it cannot start.
bool TouchList::Init() { return false; }

// One fast-mode frame comes with the fast display mode.
void TouchList::Draw() {}

// Redrawing the fast-mode list surface from an item comes with the fast display mode.
void TouchList::DrawList(int32_t /*firstItem*/) {}

// Moving the fast-mode highlight to an item comes with the fast display mode.
bool TouchList::Sel(int32_t /*index*/) { return false; }

}  // namespace dw
