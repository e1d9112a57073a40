// The XML document wrapper on small weather-like documents: reads by path with
// their failure answers, edits, saving, and hostile documents.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "extensions/XmlDocument.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using test::TempDir;

// The shape matters to the index checks below. The indentation between elements shows whether
// blank text is counted, flik has no child at all, t mixes text with an element, and two days of
// two parts each make a match number differ from a position within one day. The declaration names
// a version and an encoding.
const char* const kWeather =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<weather ver=\"2.0\">\n"
    "  <head><ut>F</ut></head>\n"
    "  <cc>\n"
    "    <tmp>41</tmp>\n"
    "    <flik></flik>\n"
    "    <t>Partly <b>Cloudy</b></t>\n"
    "  </cc>\n"
    "  <dayf>\n"
    "    <day d=\"0\" t=\"Monday\" dt=\"Dec 14\">\n"
    "      <part p=\"d\"><icon>30</icon></part>\n"
    "      <part p=\"n\"><icon>29</icon></part>\n"
    "    </day>\n"
    "    <day d=\"1\" t=\"Tuesday\" dt=\"Dec 15\">\n"
    "      <part p=\"d\"><icon>28</icon></part>\n"
    "      <part p=\"n\"><icon>27</icon><wind>calm</wind></part>\n"
    "    </day>\n"
    "  </dayf>\n"
    "</weather>\n";

// Written without a declaration or any whitespace between elements, so its serialised form can be
// compared with this very string.
const char* const kSearch =
    "<search ver=\"3.0\"><loc id=\"USNY0996\" type=\"1\">New York, NY</loc>"
    "<loc id=\"USNY0997\" type=\"1\">New York Mills, NY</loc></search>";

TEST(XmlDocumentTest, EveryReadGivesItsFailureAnswerBeforeAnyDocument) {
  XmlDocument xml;
  EXPECT_EQ(xml.NodeCount("/search/loc"), -1);
  EXPECT_EQ(xml.ReadNode("/weather/cc/tmp"), "");
  EXPECT_EQ(xml.ReadNodeItem(0, "/weather/cc/tmp"), "");
  EXPECT_EQ(xml.ReadNodeItemList(0, 0, "/weather/dayf/day"), "");
  EXPECT_EQ(xml.ReadAttribute("/weather", "ver"), "");
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/dayf/day", 0), "");
  // The two edits have no expectation around them: without a document they must do nothing, and an
  // exception from either would fail the test.
  xml.WriteNode("/weather/cc/tmp", XmlValue{std::string("50")});
  xml.DeleteNode("/weather");
  EXPECT_THROW(xml.XML(), XmlError);
  EXPECT_THROW(xml.ReadNodeXML("/weather"), XmlError);
  EXPECT_THROW(xml.XMLDocumentInfo(0), XmlError);
}

TEST(XmlDocumentTest, ReadsByPathAsTheWeatherClientAsks) {
  XmlDocument xml;
  ASSERT_TRUE(xml.OpenXML(kWeather, 1));
  // With a document loaded, a path that matches nothing counts 0; the -1 above is the answer when
  // there is no document.
  EXPECT_EQ(xml.NodeCount("/search/loc"), 0);
  EXPECT_EQ(xml.NodeCount("/weather/dayf/day"), 2);
  EXPECT_EQ(xml.ReadNode("/weather/head/ut"), "F");
  // Child 0 of an element that holds only text is that text; an empty element has none.
  EXPECT_EQ(xml.ReadNodeItem(0, "/weather/cc/tmp"), "41");
  EXPECT_EQ(xml.ReadNodeItem(0, "/weather/cc/flik"), "");
  // Text content gathers all text below, in order; children count text and elements.
  EXPECT_EQ(xml.ReadNode("/weather/cc/t"), "Partly Cloudy");
  EXPECT_EQ(xml.ReadNodeItem(1, "/weather/cc/t"), "Cloudy");
  // Pretty-printing leaves no blank text nodes: child 1 of cc is flik, 2 is t.
  EXPECT_EQ(xml.ReadNodeItem(2, "/weather/cc"), "Partly Cloudy");
  // Match number Index counts the parts of every day in document order.
  EXPECT_EQ(xml.ReadNodeItemList(3, 0, "/weather/dayf/day/part"), "27");
  // The first day holds matches 0 and 1 and the second holds 2 and 3, so match 3 is Tuesday's
  // second part. Its child 0 is icon and its child 1 is wind. Match 4 is one past the last.
  EXPECT_EQ(xml.ReadNodeItemList(3, 1, "/weather/dayf/day/part"), "calm");
  EXPECT_EQ(xml.ReadNodeItemList(4, 0, "/weather/dayf/day/part"), "");
  EXPECT_EQ(xml.ReadNodeItemList(-1, 0, "/weather/dayf/day/part"), "");
  // Attributes by name and by their place in the element.
  EXPECT_EQ(xml.ReadAttribute("/weather", "ver"), "2.0");
  EXPECT_EQ(xml.ReadAttribute("/weather", "nope"), "");
  // The first number picks the matching element and the last one the attribute: d is 0, t is 1 and
  // dt is 2, so 3 is past the end.
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/dayf/day", 1), "Monday");
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/dayf/day", 2), "Dec 14");
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/dayf/day", 3), "");
  EXPECT_EQ(xml.ReadAttributeItemList(1, "/weather/dayf/day", 1), "Tuesday");
  EXPECT_EQ(xml.XMLDocumentInfo(0), "1.0");
  EXPECT_EQ(xml.XMLDocumentInfo(1), "ISO-8859-1");
  EXPECT_THROW(xml.XMLDocumentInfo(2), XmlError);  // no standalone in this declaration
  EXPECT_THROW(xml.XMLDocumentInfo(3), XmlError);
}

TEST(XmlDocumentTest, MarkupIsRawWithAttributesInTheirOrder) {
  XmlDocument xml;
  ASSERT_TRUE(xml.OpenXML(kSearch, 1));
  EXPECT_EQ(xml.ReadNodeXMLItem(0, "/search"), "<loc id=\"USNY0996\" type=\"1\">New York, NY</loc>");
  EXPECT_EQ(xml.ReadNodeXML("/search/loc"), "<loc id=\"USNY0996\" type=\"1\">New York, NY</loc>");
  // Markup reads raise an error for a missing child or path, where the text reads answer with an
  // empty string.
  EXPECT_THROW(xml.ReadNodeXMLItem(5, "/search"), XmlError);
  EXPECT_THROW(xml.ReadNodeXML("/nothing"), XmlError);
  EXPECT_EQ(xml.XML(), std::string(kSearch));
}

TEST(XmlDocumentTest, AFailedOpenLeavesAnEmptyDocument) {
  TempDir dir;
  // 120 characters end just after the "<" that would open flik, leaving weather and cc unclosed.
  const std::string truncated = dir.Write("cut.xml", std::string(kWeather).substr(0, 120));
  struct Case {
    const char* name;
    std::string source;
    int type;
  } cases[] = {
      {"missing file", dir / "none.xml", 0},
      {"truncated file", truncated, 0},
      {"unknown type", kSearch, 2},
      {"web address", "http://127.0.0.1:1/x.xml", 0},
      {"not XML", "just words", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlDocument xml;
    // A good document is loaded first, so the checks below show that the failed open discards it
    // rather than keeping the old content.
    ASSERT_TRUE(xml.OpenXML(kSearch, 1));
    EXPECT_FALSE(xml.OpenXML(c.source, c.type));
    EXPECT_EQ(xml.ReadNode("/search/loc"), "");
    EXPECT_EQ(xml.NodeCount("/search/loc"), -1);
    // After a failed open XML() gives an empty string, while on a wrapper that never opened
    // anything it throws.
    EXPECT_EQ(xml.XML(), "");
  }
}

TEST(XmlDocumentTest, EditsChangeTheDocumentAndSaveRoundTrips) {
  TempDir dir;
  XmlDocument xml;
  ASSERT_TRUE(xml.OpenXML(kWeather, 1));
  xml.WriteNode("/weather/cc/tmp", XmlValue{int64_t{50}});
  EXPECT_EQ(xml.ReadNode("/weather/cc/tmp"), "50");
  xml.WriteNode("/weather/cc/t", XmlValue{true});  // replaces the children
  EXPECT_EQ(xml.ReadNode("/weather/cc/t"), "True");
  EXPECT_EQ(xml.NodeCount("/weather/cc/t/b"), 0);
  xml.WriteNode("/weather/none", XmlValue{std::string("x")});  // no match: nothing changes

  xml.WriteAttribute("/weather/head", "unit", XmlValue{0.5});
  EXPECT_EQ(xml.ReadAttribute("/weather/head", "unit"), "0.5");
  xml.DeleteAttribute("/weather/head", "unit");
  EXPECT_EQ(xml.ReadAttribute("/weather/head", "unit"), "");
  // Deleting an attribute needs a matching element and throws without one, unlike WriteNode above,
  // which ignores a missing path.
  EXPECT_THROW(xml.DeleteAttribute("/weather/none", "unit"), XmlError);

  xml.MakeNode("/weather/head", "locale", XmlValue{std::string("en_US")});
  // The new element goes after the existing ut, so it is child 1 of head.
  EXPECT_EQ(xml.ReadNodeItem(1, "/weather/head"), "en_US");
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/head/locale", 0), "");
  // With nullopt the element gets no value, and the name and value pairs become attributes in
  // argument order: a at place 0, b at place 1.
  xml.MakeNode("/weather/head", "form", std::nullopt, "a", XmlValue{int64_t{1}}, "b", XmlValue{std::string("two")});
  EXPECT_EQ(xml.ReadAttribute("/weather/head/form", "a"), "1");
  EXPECT_EQ(xml.ReadAttributeItemList(0, "/weather/head/form", 1), "two");
  EXPECT_THROW(xml.MakeNode("/weather/none", "x"), XmlError);
  EXPECT_THROW(xml.MakeNode("/weather/head", "bad name"), XmlError);
  xml.MakeNode("/weather/head", "keep", std::nullopt, "bad name", XmlValue{int64_t{1}});  // attribute ignored
  EXPECT_EQ(xml.NodeCount("/weather/head/keep"), 1);

  // Only the first match goes: Monday is removed and Tuesday remains as the single day.
  xml.DeleteNode("/weather/dayf/day");
  EXPECT_EQ(xml.NodeCount("/weather/dayf/day"), 1);
  EXPECT_EQ(xml.ReadAttribute("/weather/dayf/day", "t"), "Tuesday");

  const std::string file = dir / "saved.xml";
  xml.Save(file);
  const std::string before = xml.XML();
  XmlDocument again;
  ASSERT_TRUE(again.OpenXML(file, 0));
  EXPECT_EQ(again.XML(), before);
  EXPECT_EQ(again.XMLDocumentInfo(0), "1.0");
  EXPECT_THROW(xml.Save(dir / "no/such/folder/x.xml"), XmlError);
}

TEST(XmlDocumentTest, HostileDocumentsFetchNothingAndExpandNothing) {
  TempDir dir;
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>";
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"lol\">";
  // Each entity is ten references to the one before: b stands for 10 copies of "lol", c for 100
  // and j for 10^9. The two references in r would expand to about 6 GB of text.
  for (char name = 'b'; name <= 'j'; ++name) {
    std::string tenOfBefore;
    for (int i = 0; i < 10; ++i) tenOfBefore += std::string("&") + static_cast<char>(name - 1) + ";";
    laughs += std::string("<!ENTITY ") + name + " \"" + tenOfBefore + "\">";
  }
  laughs += "]><r>&j;&j;</r>";
  std::string deep;
  // At 100000 levels, code that recursed once per element could exhaust the stack. The checks
  // below therefore cover parsing, counting, gathering text and serialising this tree.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  deep += "x";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  // The text alone is 5 << 20 = 5242880 bytes, against a limit of 4194304.
  const std::string big = dir.Write("big.xml", "<r>" + std::string(5 << 20, 'x') + "</r>");

  XmlDocument xml;
  // Entities other than the five built-in ones stay as written.
  ASSERT_TRUE(xml.OpenXML(external, 1));
  EXPECT_EQ(xml.ReadNode("/r"), "&x;");
  ASSERT_TRUE(xml.OpenXML(laughs, 1));
  EXPECT_EQ(xml.ReadNode("/r"), "&j;&j;");
  ASSERT_TRUE(xml.OpenXML(deep, 1));
  EXPECT_EQ(xml.NodeCount("/a"), 1);
  EXPECT_EQ(xml.ReadNode("/a"), "x");
  EXPECT_FALSE(xml.XML().empty());
  EXPECT_FALSE(xml.OpenXML(big, 0));  // over 4 MiB
  ASSERT_TRUE(xml.OpenXML(kSearch, 1));
  // A malformed path also counts -1, even with a document loaded, so -1 does not by itself mean
  // that nothing is open.
  EXPECT_EQ(xml.NodeCount("/search/loc["), -1);
  EXPECT_EQ(xml.ReadNode("/search/loc["), "");
  EXPECT_THROW(xml.ReadNodeXML("/search/loc["), XmlError);
}

}  // namespace
}  // namespace dw
