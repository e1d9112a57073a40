// Rows, readers and the members that change them.
#include <climits>

#include "touchlist/ItemText.h"
#include "touchlist/TouchListFixture.h"

namespace dw::test {
namespace {

// Pins down how a touch list keeps each row as one string, a three-character type, then the value,
// then optionally a line feed and the display text, and how its members change those rows. Before
// delivery starts, events wait in a queue as tags such as CLCK4, so the tests read the queue to
// see which events a change causes. Some call Flush after their setup, so that the comparison
// holds only the tags of the step under test. The view fields are set by hand, because the list is
// not shown here.
struct ItemCase {
  std::string item;
  std::string value;
  std::string desc;
  bool hasDesc;
  std::string type;
};

TEST_F(TouchListTest, ReadersSplitTypeValueAndDisplayText) {
  // Only the first line feed of the whole row can start the display text, and at least one value
  // character must precede it; otherwise value and display text are both everything after the
  // type. "LSTv\n" does have a display text, an empty one, which is why HasDesc is checked apart
  // from GetDesc.
  const ItemCase cases[] = {
      {"SNG/m/a.mp3\nA title", "/m/a.mp3", "A title", true, "SNG"},
      // A line feed right after the type leaves no display text.
      {"SNG\nA title", "\nA title", "\nA title", false, "SNG"},
      {"LSTplain", "plain", "plain", false, "LST"},
      {"LSTv\n", "v", "", true, "LST"},
      {"DIR..", "..", "..", false, "DIR"},
      {"AB", "", "", false, "AB"},
      // The type counts characters: a row from outside text may start with one of several bytes.
      {"\xC3\xA9xyval\nd", "val", "d", true, "\xC3\xA9xy"},
      // A line feed inside the type leaves no display text either.
      {"A\nBCvalue\ntext", "Cvalue\ntext", "Cvalue\ntext", false, "A\nB"},
  };
  for (const ItemCase& c : cases) {
    list->Clear();
    list->AddItem("x");
    // The empty type leaves the row exactly as given, so its first three characters become the
    // type.
    list->SetItem(0, c.item, "");
    SCOPED_TRACE(c.item);
    EXPECT_EQ(list->GetItem(0), c.value);
    EXPECT_EQ(list->GetDesc(0), c.desc);
    EXPECT_EQ(list->HasDesc(0), c.hasDesc);
    EXPECT_EQ(list->GetType(0), c.type);
  }
}

TEST_F(TouchListTest, StripNumberDropsUpToTheFirstDot) {
  list->AddItem("012.News");
  list->AddItem("News");
  list->AddItem("1.2.3");
  EXPECT_EQ(list->GetItem(0, true), "News");
  EXPECT_EQ(list->GetItem(1, true), "News");
  EXPECT_EQ(list->GetItem(2, true), "2.3");
  EXPECT_EQ(list->GetItem(0), "012.News");
}

TEST_F(TouchListTest, ReadersOutOfRangeGiveNothing) {
  AddItems(3);
  // 3 is the first index past the three rows; the extremes could overflow if an index were
  // adjusted before its range check.
  for (int32_t n : {-1, 3, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(list->GetItem(n), "");
    EXPECT_EQ(list->GetItem(n, true), "");
    EXPECT_EQ(list->GetDesc(n), "");
    EXPECT_FALSE(list->HasDesc(n));
    EXPECT_EQ(list->GetType(n), "");
  }
}

TEST_F(TouchListTest, NewListIsTheEmptyList) {
  // Max is the highest index and not a count. An empty list still holds one empty row, so it
  // reports 0 just like a list with one item.
  EXPECT_EQ(list->Max(), 0);
  EXPECT_EQ(list->Value(), 0);
  EXPECT_EQ(list->Text(), "");
  EXPECT_EQ(list->GetType(0), "");
  EXPECT_FALSE(list->HasDesc(0));
  EXPECT_FALSE(list->Visible());
  EXPECT_FALSE(list->DeliveringEvents());
  EXPECT_EQ(list->FSize, "12");
  EXPECT_EQ(list->Fname, "Arial");
  EXPECT_EQ(list->SelRGB, 0xFFFF);
  EXPECT_EQ(list->ShowExt, -1);
  EXPECT_EQ(list->UseLimit, 2);
  EXPECT_DOUBLE_EQ(list->DragForce, 0.7);
}

TEST_F(TouchListTest, AddItemReusesTheEmptySlotThenGrows) {
  list->AddItem("one");
  EXPECT_EQ(list->Max(), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTone"}));
  EXPECT_TRUE(list->ListChanged);
  list->AddItem("two\nTwo");
  EXPECT_EQ(list->Max(), 1);
  EXPECT_EQ(list->GetDesc(1), "Two");
  EXPECT_EQ(list->Value(), 0);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, ValueClampsAndQueuesAClick) {
  AddItems(5);
  list->SetValue(99);
  EXPECT_EQ(list->Value(), 4);
  EXPECT_EQ(list->Text(), "item4");
  list->SetValue(-3);
  EXPECT_EQ(list->Value(), 0);
  // The same selection again: nothing queued.
  list->SetValue(0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK4", "CLCK0"}));
}

TEST_F(TouchListTest, NegativeValueQueuesEvenWhenZeroIsSelected) {
  AddItems(5);
  // 0 is already selected, so asking for 0 would queue nothing; -3 still queues a click because it
  // differs from the selection before it is clamped.
  list->SetValue(-3);
  EXPECT_EQ(list->Value(), 0);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK0"}));
}

TEST_F(TouchListTest, ClearEmptiesWithoutEventAndKeepsTheSelection) {
  AddItems(5);
  list->SetValue(3);
  // Drops the CLCK3 of the selection above, so that the empty queue at the end speaks for Clear
  // alone.
  Flush();
  list->ListChanged = false;
  list->View.ScrollText = "old";
  list->Clear();
  EXPECT_EQ(Rows(), (std::vector<std::string>{""}));
  EXPECT_EQ(list->Value(), 3);
  EXPECT_EQ(list->Text(), "");
  EXPECT_TRUE(list->ListChanged);
  EXPECT_EQ(list->View.ScrollText, "");
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, ClearToMaxMovesTheSelectionAndScrollsWhenLaidOut) {
  for (bool laidOut : {true, false}) {
    SCOPED_TRACE(laidOut);
    Flush();
    list->Clear();
    AddItems(10);
    list->SetValue(7);
    Flush();
    list->View.LaidOut = laidOut;
    list->Clear(2);
    EXPECT_EQ(list->Value(), 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTitem0", "LSTitem1", "LSTitem2"}));
    // 7 lies past the new end, so the selection moves to 2 and its click is queued ahead of the
    // scroll.
    if (laidOut) EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK2", "SCRL"}));
    else EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK2"}));
  }
}

TEST_F(TouchListTest, ClearToMaxAtOrAboveTheEndChangesNothing) {
  AddItems(3);
  list->ListChanged = false;
  list->Clear(2);
  list->Clear(7);
  EXPECT_EQ(list->Max(), 2);
  EXPECT_FALSE(list->ListChanged);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, RemoveItem) {
  list->AddItem("only");
  list->RemoveItem(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{""}));

  AddItems(3);
  list->ListChanged = false;
  list->RemoveItem(5);
  list->RemoveItem(-1);
  EXPECT_EQ(list->Max(), 2);
  EXPECT_FALSE(list->ListChanged);

  list->SetValue(2);
  list->RemoveItem(1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"LSTitem0", "LSTitem2"}));
  EXPECT_TRUE(list->ListChanged);
  // The selection is not moved: it now lies past the end and reads as nothing.
  EXPECT_EQ(list->Value(), 2);
  EXPECT_EQ(list->Text(), "");
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK2"}));
}

TEST_F(TouchListTest, SetItem) {
  AddItems(3);
  list->ListChanged = false;
  list->SetItem(1, "item1");
  EXPECT_FALSE(list->ListChanged);
  list->SetItem(3, "past the end");
  list->SetItem(-1, "before the start");
  EXPECT_EQ(list->Max(), 2);
  EXPECT_FALSE(list->ListChanged);

  list->SetItem(1, "/m/a.mp3\nTitle", "SNG");
  EXPECT_EQ(Rows()[1], "SNG/m/a.mp3\nTitle");
  EXPECT_TRUE(list->ListChanged);
  // The selected row's caption starts paging again from its new text.
  list->View.ScrollPos = 7;
  list->SetItem(0, "new\nShown");
  EXPECT_EQ(list->View.ScrollText, "Shown");
  EXPECT_EQ(list->View.ScrollPos, 0);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, CenterListScrollsOnlyOnceLaidOut) {
  AddItems(20);
  list->CenterList();
  EXPECT_TRUE(Queued().empty());
  list->View.LaidOut = true;
  list->CenterList();
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCRL"}));
}

TEST_F(TouchListTest, FastModeCenterListAimsTheSelectionAtTheMiddle) {
  AddItems(40);
  list->DisplayMode = 3;
  list->View.LaidOut = true;
  list->View.RowHeight = 20;
  list->SetValue(30);  // 20 x 30 - (300 - 20) / 2
  EXPECT_DOUBLE_EQ(list->View.Target, 460);
  EXPECT_EQ(list->Value(), 30);
  list->SetValue(1);   // negative targets stop at the top
  EXPECT_DOUBLE_EQ(list->View.Target, 0);
  // In this mode SetValue scrolls to the row before it queues the click, the reverse of Clear(2)
  // above.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCRL", "CLCK30", "SCRL", "CLCK1"}));
}

TEST_F(TouchListTest, FastModeRowBookkeepingOnAddAndRemove) {
  AddItems(3);
  list->DisplayMode = 3;
  list->View.LaidOut = true;
  list->View.LastRow = 10;
  list->View.BottomItem = 2;
  // The new item gets index 3, still below LastRow 10, so BottomItem advances with it; at 10 it
  // has no room left to advance.
  list->AddItem("shown on a free row");
  EXPECT_EQ(list->View.BottomItem, 3);
  list->View.BottomItem = 10;
  list->AddItem("no further rows");
  EXPECT_EQ(list->View.BottomItem, 10);

  // Removing a shown row of a list that now fits brings its start back up.
  list->View.TopItem = 3;
  list->RemoveItem(4);
  EXPECT_EQ(list->View.TopItem, 0);
  // A row that is neither shown nor wrapped leaves the view alone.
  AddItems(30);
  list->View.TopItem = 20;
  list->View.LastRow = 5;
  list->RemoveItem(2);
  EXPECT_EQ(list->View.TopItem, 20);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(TouchListTest, LinesAndTopLineFollowTheDisplayMode) {
  list->View.LastRow = 7;
  list->View.TopIndex = 3;
  list->View.TopItem = 5;
  // LastRow is the index of the last row here, so 7 means eight lines; in mode 3 it is used as the
  // count itself.
  EXPECT_EQ(list->Lines(), 8);
  EXPECT_EQ(list->TopLine(), 3);
  list->DisplayMode = 3;
  EXPECT_EQ(list->Lines(), 7);
  EXPECT_EQ(list->TopLine(), 5);
}

TEST_F(TouchListTest, GetListJoinsWholeItemsWithCarriageReturns) {
  list->AddItem("a\nA");
  list->AddItem("b");
  // A carriage return parts the rows because a line feed already occurs inside them; the types
  // stay in, and none follows the last row.
  EXPECT_EQ(list->GetList(), "LSTa\nA\rLSTb");
}

TEST_F(TouchListTest, IconFilesAreKept) {
  list->SetFolderIco("/skin/Folder.gif");
  list->SetMediaIco("/skin/Media.gif");
  EXPECT_EQ(list->FolderIco(), "/skin/Folder.gif");
  EXPECT_EQ(list->MediaIco(), "/skin/Media.gif");
}

TEST(ItemText, FolderTypesIgnoreCaseAndMatchWhole) {
  for (const char* t : {"DIR", "brw", "DbE", "DBG", "DBA", "DBL", "IPL", "IPG", "IPA", "IPP"}) EXPECT_TRUE(IsFolderType(t)) << t;
  // A search in a comma-joined list of types would find "R,B" inside "DIR,BRW", and "DI" and the
  // empty text too; comparing whole types does not.
  for (const char* t : {"SNG", "LST", "", "R,B", "DI"}) EXPECT_FALSE(IsFolderType(t)) << t;
}

TEST(ItemText, LinesKeepOneItemOnOneLine) {
  EXPECT_EQ(ItemToLine("SNGa\nTitle"), "SNGa||Title");
  // A carriage return with its line feed counts as one break, so two breaks give two "||". The way
  // back knows only line feeds.
  EXPECT_EQ(ItemToLine("LSTa\r\nb\rc"), "LSTa||b||c");
  EXPECT_EQ(LineToItem("SNGa||Title||x"), "SNGa\nTitle\nx");
  // Pairs are taken from the left: of three bars the first two become the line feed and the third
  // stays as text.
  EXPECT_EQ(LineToItem("a|b|||c"), "a|b\n|c");
}

}  // namespace
}  // namespace dw::test
