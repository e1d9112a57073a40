// The five phone list files as the link reads and writes them: the exact
// layout written, lists read back equal, the reader's tolerance, the empty
// rules, the encodings, the message file's four lists, and files that
// cannot be read or written, which never cost the user a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "phone/PhoneListFilesFixture.h"
#include "support/ChildProcess.h"
#include "support/DebugLogTexts.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// Contact is filled by position: name, home, mobile, work, fax, other, e-mail, street, city,
// country, ZIP. This is not the order in the file, where PhoneWork stands before PhoneMobil and
// ZIP before Country. The values differ from field to field, so a swap of two fields shows up as a
// mismatch when the lists are compared.
Contact FullContact(const std::string& name) {
  return Contact{name, "030 1", "0170 2", "030 3", "030 4", "030 5", "a@b.de", "Hauptstr. 1", "Berlin", "Germany",
                 "10115"};
}

// A contact whose name is empty but which still carries data. It shows that a record is not judged
// empty by its name alone.
Contact FaxOnly(const std::string& fax) {
  Contact c;
  c.Fax = fax;
  return c;
}

// Compares field by field, so a field added to Contact has to be added here too, or the round trip
// test would not notice its loss. The sizes are compared first, which keeps b[i] inside its list.
bool SameContacts(const std::vector<Contact>& a, const std::vector<Contact>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Contact &x = a[i], &y = b[i];
    if (x.Name != y.Name || x.PhoneHome != y.PhoneHome || x.PhoneMobil != y.PhoneMobil ||
        x.PhoneWork != y.PhoneWork || x.Fax != y.Fax || x.PhoneOther != y.PhoneOther || x.EMail != y.EMail ||
        x.Street != y.Street || x.City != y.City || x.Country != y.Country || x.ZIP != y.ZIP)
      return false;
  }
  return true;
}

// Puts an entry into one line, so that a failed comparison prints readable text. The order is
// name, number, date, time, text, kind, while SmsEntry itself is filled with the text before the
// date. A '|' inside a value is not escaped.
std::string Describe(const SmsEntry& s) {
  return s.name + "|" + s.number + "|" + s.date + "|" + s.time + "|" + s.text + "|" + s.kind;
}
std::vector<std::string> Describe(const std::vector<SmsEntry>& list) {
  std::vector<std::string> out;
  for (const SmsEntry& s : list) out.push_back(Describe(s));
  return out;
}
// The order here is date, time, kind, name, number, as in the Call element of the file. CallEntry
// itself is filled as name, number, date, time, kind, so expected strings cannot be copied
// straight from the initialisers.
std::vector<std::string> Describe(const std::vector<CallEntry>& list) {
  std::vector<std::string> out;
  for (const CallEntry& c : list) out.push_back(c.date + "|" + c.time + "|" + c.kind + "|" + c.name + "|" + c.number);
  return out;
}

// The capitals are those of the encoding that StartLink passes by default, since the declaration
// repeats the setting as it is spelled. The SIM book has its own declaration with "utf-8" in small
// letters, so this constant does not fit SIMPB.XML.
constexpr char kDeclUtf8[] = R"(<?xml version="1.0" encoding="UTF-8"?>)";

class PhoneListFilesTest : public PhoneListFilesFixture {
 protected:
  // The prefix is compared with its capital P, so the warnings about phonebooksencoding and
  // phonelistspath are not among these. Tests that expect those filter the log themselves.
  std::vector<std::string> Warnings() const { return TextsStarting(DebugLogTexts(Log()), "WARNING! Phone lists"); }
  std::vector<std::string> Errors() const { return TextsStarting(DebugLogTexts(Log()), "ERROR: Phone lists"); }
};

// Pins element order, escaping and the absence of white space between elements. A change to the
// writer that a reader would not notice still fails here.
TEST_F(PhoneListFilesTest, OneContactIsWrittenInTheFixedLayoutByteForByte) {
  PhoneState& p = app().phone;
  StartLink();
  // The digits count up in the order of the file, not of the struct: "3" is the mobile number and
  // "2" the work number, and they come out as PhoneWork 2, PhoneMobil 3.
  p.IntContactList = {Contact{"Ada & <Co>", "1", "3", "2", "4", "5", "a@b", "S", "C", "Country", "Z"}};
  // The loaded flag is what lets a save touch a list's file. Filling the list without setting it
  // would leave INTERNALPB.XML unwritten.
  p.IntListLoaded = true;
  SavePhoneListsXml();
  EXPECT_EQ(dir.Read("INTERNALPB.XML"),
            std::string(kDeclUtf8) +
                "<AddressBook><AddressBookEntry><Name>Ada &amp; &lt;Co&gt;</Name><PhoneHome>1</PhoneHome>"
                "<PhoneWork>2</PhoneWork><PhoneMobil>3</PhoneMobil><Fax>4</Fax><PhoneOther>5</PhoneOther>"
                "<E-Mail>a@b</E-Mail><Street>S</Street><City>C</City><ZIP>Z</ZIP><Country>Country</Country>"
                "</AddressBookEntry></AddressBook>");

  p.CallList = {CallEntry{"Bob", "555", "2009/04/20", "10:05", "missed"}};
  p.CallsLoaded = true;
  p.SmsSentList = {SmsEntry{"Bob", "555", "hi", "2009/04/20", "10:06", "out"}};
  // A message with nothing but a number. Its empty fields are still written as pairs of tags
  // rather than left out, and its Type comes from the list that holds it, not from the entry's
  // kind.
  p.SmsArchiveList = {SmsEntry{"", "556", "", "", "", ""}};
  p.SmsLoaded = true;
  SavePhoneListsXml();
  EXPECT_EQ(dir.Read("CALLS.XML"), std::string(kDeclUtf8) +
                                       "<AllCalls><Call><cdate>2009/04/20</cdate><ctime>10:05</ctime>"
                                       "<ctype>missed</ctype><name>Bob</name><number>555</number></Call></AllCalls>");
  EXPECT_EQ(dir.Read("SMS.XML"),
            std::string(kDeclUtf8) +
                "<AllSMS><SMS><Name>Bob</Name><Number>555</Number><Date>2009/04/20</Date><Time>10:06</Time>"
                "<Text>hi</Text><Type>SMSSent</Type></SMS><SMS><Name></Name><Number>556</Number><Date></Date>"
                "<Time></Time><Text></Text><Type>Archiv</Type></SMS></AllSMS>");
  // Lists never loaded leave their files alone.
  EXPECT_FALSE(fs::exists(dir / "PHONEPB.XML"));
  EXPECT_FALSE(fs::exists(dir / "SIMPB.XML"));
}

// Saves the five files, starts the link again so that the lists and flags are reset, then loads
// everything back. Without the second start the comparison could pass on values still in memory.
TEST_F(PhoneListFilesTest, ListsWrittenAndReadBackAreEqual) {
  PhoneState& p = app().phone;
  StartLink();
  // Values the XML writer must escape or keep exactly: markup, quotes,
  // spaces alone, line ends of both kinds, characters beyond Latin-1.
  const std::vector<Contact> internal = {FullContact("Müller, Jörg"), FullContact("  "),
                                         FullContact("a<b>&\"c'd"), Contact{}};
  // An XML parser turns a raw \r\n in text into \n, so this name reads back equal only if the
  // writer stores the carriage return in a form that survives parsing.
  std::vector<Contact> phoneBook = {FullContact("line1\r\nline2\nline3"), FullContact("Łukasz 李")};
  p.IntContactList = internal;
  p.PhoneContactList = phoneBook;
  // XML does not allow "]]>" to stand unescaped in ordinary text, so the writer has to escape the
  // '>' as well.
  p.SimContactList = {FullContact("SIM ]]> end")};
  p.CallList = {CallEntry{"|-un-|", "+49 30 1", "2009/04/20", "10:05", "in"},
                CallEntry{"Ada", "1", "2009/04/21", "23:59", "out"}};
  p.SmsInList = {SmsEntry{"Ada", "1", "Hello\r\nthere €", "2009/04/20", "10:00", "in "}};
  p.SmsOutList = {SmsEntry{"Bob", "2", "draft", "", "", "out"}};
  p.SmsSentList = {SmsEntry{"Cy", "3", "sent", "2009/04/19", "09:00", "out"}};
  p.SmsArchiveList = {SmsEntry{"Di", "4", "old", "2008/01/01", "08:00", "in "}};
  // SmsLoaded is one flag for four lists, because inbox, outbox, sent messages and archive share
  // SMS.XML.
  p.IntListLoaded = p.PhoneBookLoaded = p.SimBookLoaded = p.CallsLoaded = p.SmsLoaded = true;
  SavePhoneListsXml();

  StartLink();
  // The number chooses both file and list: 0 is INTERNALPB.XML into IntContactList, 1 is
  // PHONEPB.XML into PhoneContactList, 2 is SIMPB.XML into SimContactList.
  LoadContactsXml(0);
  LoadContactsXml(1);
  LoadContactsXml(2);
  LoadCallsXml();
  LoadSmsXml();
  EXPECT_TRUE(p.IntListLoaded && p.PhoneBookLoaded && p.SimBookLoaded && p.CallsLoaded && p.SmsLoaded);
  EXPECT_TRUE(SameContacts(p.IntContactList, internal));
  EXPECT_TRUE(SameContacts(p.PhoneContactList, phoneBook));
  EXPECT_EQ(p.SimContactList.at(0).Name, "SIM ]]> end");
  // The name "|-un-|" brings its own bars, so between the two separators it reads "||-un-||".
  EXPECT_EQ(Describe(p.CallList), (std::vector<std::string>{"2009/04/20|10:05|in||-un-||+49 30 1",
                                                            "2009/04/21|23:59|out|Ada|1"}));
  // The kind is not stored: a message read from the file has none.
  EXPECT_EQ(Describe(p.SmsInList), std::vector<std::string>{"Ada|1|2009/04/20|10:00|Hello\r\nthere €|"});
  EXPECT_EQ(Describe(p.SmsOutList), std::vector<std::string>{"Bob|2|||draft|"});
  EXPECT_EQ(Describe(p.SmsSentList), std::vector<std::string>{"Cy|3|2009/04/19|09:00|sent|"});
  EXPECT_EQ(Describe(p.SmsArchiveList), std::vector<std::string>{"Di|4|2008/01/01|08:00|old|"});
  // Nothing of the lists' contents reaches the log.
  EXPECT_EQ(Log().find("Müller"), std::string::npos);
  EXPECT_TRUE(Warnings().empty());
}

// Entries are recognised by their element name alone, whatever the root is called and however deep
// they lie. Unknown elements are passed over, and the records keep the order of the document.
TEST_F(PhoneListFilesTest, ReadingTakesEntriesAtAnyDepthAndChildrenInAnyOrder) {
  PhoneState& p = app().phone;
  StartLink();
  dir.Write("INTERNALPB.XML",
            "<?xml version=\"1.0\"?>\n<Whatever kind=\"x\">\n  <AddressBookEntry id=\"1\">\n"
            "    <ZIP>10115</ZIP><Name>Ada</Name><Unknown>u</Unknown><Name>second</Name>\n"
            "  </AddressBookEntry>\n  <group><deeper><AddressBookEntry><City><![CDATA[a<b]]></City>"
            "<E-Mail>x<!-- note -->y</E-Mail></AddressBookEntry></deeper></group>\n</Whatever>\n");
  dir.Write("CALLS.XML", "<log><Call><number>7</number><ctype>in</ctype></Call></log>");
  p.PhoneInitState = 3;
  LoadContactsXml(0);
  LoadCallsXml();
  ASSERT_EQ(p.IntContactList.size(), 2u);
  EXPECT_EQ(p.IntContactList[0].Name, "Ada");  // the first child of a name counts
  EXPECT_EQ(p.IntContactList[0].ZIP, "10115");
  EXPECT_EQ(p.IntContactList[0].PhoneHome, "");
  EXPECT_EQ(p.IntContactList[1].City, "a<b");
  // The comment splits the text of the element into two pieces, "x" and "y", and the reader has to
  // join them instead of stopping at the first.
  EXPECT_EQ(p.IntContactList[1].EMail, "xy");
  // Elements missing from the Call become empty strings: empty date, empty time, "in", empty name,
  // "7" gives "||in||7".
  EXPECT_EQ(Describe(p.CallList), std::vector<std::string>{"||in||7"});

  // A file without entries: one empty record, loaded, and written back as
  // an empty root.
  dir.Write("SIMPB.XML", "<AddressBook/>");
  LoadContactsXml(2);
  EXPECT_TRUE(p.SimBookLoaded);
  ASSERT_EQ(p.SimContactList.size(), 1u);
  EXPECT_EQ(p.SimContactList[0].Name, "");
  SavePhoneListsXml();
  // The placeholder record is not written as an entry, so loading and saving an empty book does
  // not make it grow by a blank contact.
  EXPECT_EQ(dir.Read("SIMPB.XML"), R"(<?xml version="1.0" encoding="utf-8"?><AddressBook></AddressBook>)");

  // A missing file and a list number out of range change nothing.
  p.PhoneContactList = {FullContact("kept")};
  LoadContactsXml(1);
  LoadContactsXml(3);
  LoadContactsXml(-1);
  EXPECT_FALSE(p.PhoneBookLoaded);
  EXPECT_EQ(p.PhoneContactList.at(0).Name, "kept");
}

// An entry with the element that holds it at `depth` (the root is at 1).
std::string EntryAtDepth(int depth, const std::string& entryBody) {
  // For a depth of 4 the root is at 1, two <a> elements are at 2 and 3, and the entry is at 4. A
  // field in the entry is then one level deeper, and the text of that field two levels deeper.
  std::string text = "<AddressBook>";
  for (int i = 2; i < depth; ++i) text += "<a>";
  text += "<AddressBookEntry>" + entryBody + "</AddressBookEntry>";
  for (int i = 2; i < depth; ++i) text += "</a>";
  return text + "</AddressBook>";
}

// A nested entry becomes a record of its own, placed after the one around it. The depth cases sit
// on both sides of the cap: an entry at the cap minus 2 has its name's text exactly at the cap and
// loads, while at the cap minus 1 the text is one level beyond and the file is refused. The same
// place with an empty Name loads, because no text follows.
TEST_F(PhoneListFilesTest, EntriesInsideEntriesAreReadAndTheDepthCapCountsTheirText) {
  PhoneState& p = app().phone;
  struct Case {
    const char* what;
    std::string bytes;
    bool loaded;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"an entry in a field of another",
       "<R><AddressBookEntry><Name>a</Name><Note><AddressBookEntry><Name>b</Name></AddressBookEntry></Note>"
       "<City>c</City></AddressBookEntry></R>",
       true, {"a", "b"}},
      {"an entry holding only text inside another",
       "<R><AddressBookEntry><Name>a</Name><AddressBookEntry>t</AddressBookEntry></AddressBookEntry></R>", true,
       {"a", ""}},
      {"text at the deepest level allowed", EntryAtDepth(kPhoneListMaxDepth - 2, "<Name>deep</Name>"), true, {"deep"}},
      {"text one level too deep", EntryAtDepth(kPhoneListMaxDepth - 1, "<Name>deep</Name>"), false, {"in memory"}},
      {"an empty field at the deepest level", EntryAtDepth(kPhoneListMaxDepth - 1, "<Name/>"), true, {""}},
  };
  for (const Case& c : cases) {
    // The copy left by an earlier case has to go first, or the check for its existence below would
    // speak of the wrong case.
    fs::remove(dir / "INTERNALPB.XML.unreadable");
    StartLink();
    dir.Write("INTERNALPB.XML", c.bytes);
    // Something recognisable is in the list before the load, so the names tell the two outcomes
    // apart: a file that is read replaces it, a refused one leaves it.
    p.IntContactList = {FullContact("in memory")};
    LoadContactsXml(0);
    EXPECT_EQ(p.IntListLoaded, c.loaded) << c.what;
    std::vector<std::string> names;
    for (const Contact& contact : p.IntContactList) names.push_back(contact.Name);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(fs::exists(dir / "INTERNALPB.XML.unreadable"), !c.loaded) << c.what;
  }
  // The city after the nested entry still belongs to the outer one.
  dir.Write("INTERNALPB.XML", cases[0].bytes);
  // Loaded again without a new link start. The list is replaced, not added to, so it holds exactly
  // the two records of this file.
  LoadContactsXml(0);
  ASSERT_EQ(p.IntContactList.size(), 2u);
  EXPECT_EQ(p.IntContactList[0].City, "c");
  EXPECT_EQ(p.IntContactList[1].City, "");
}

// A list of exactly one empty record is written as no entries. With two records the rule does not
// apply, and an empty one among them is written like the other. A contact counts as filled with
// just a fax number, a message with just a number, but a message that has nothing except date,
// time and kind counts as empty.
TEST_F(PhoneListFilesTest, OneEmptyRecordStandsForAnEmptyList) {
  PhoneState& p = app().phone;
  struct Case {
    const char* what;
    std::vector<Contact> contacts;
    std::vector<SmsEntry> inbox;
    size_t contactEntries;
    size_t smsEntries;
  };
  const Case cases[] = {
      {"one empty record each", {Contact{}}, {SmsEntry{}}, 0, 0},
      {"two records, one empty", {Contact{}, FullContact("Ada")}, {SmsEntry{}, SmsEntry{}}, 2, 2},
      {"a message of a date and time only", {FullContact("Ada")}, {SmsEntry{"", "", "", "2009/01/01", "10:00", "in "}},
       1, 0},
      {"a message of a number only", {FaxOnly("4")}, {SmsEntry{"", "5", "", "", "", ""}}, 1, 1},
  };
  for (const Case& c : cases) {
    StartLink();
    p.IntContactList = c.contacts;
    p.SmsInList = c.inbox;
    p.SmsArchiveList = {SmsEntry{"Ar", "1", "kept", "", "", ""}};  // judged by itself
    p.IntListLoaded = p.SmsLoaded = true;
    SavePhoneListsXml();
    const std::string contacts = dir.Read("INTERNALPB.XML"), sms = dir.Read("SMS.XML");
    size_t entries = 0;
    // Counts opening tags. Each search starts one character after the last hit, so the same tag is
    // not found twice and the loop ends when none is left.
    for (size_t at = contacts.find("<AddressBookEntry>"); at != std::string::npos;
         at = contacts.find("<AddressBookEntry>", at + 1))
      ++entries;
    EXPECT_EQ(entries, c.contactEntries) << c.what;
    size_t inbox = 0;
    // The Type element names the list a message was saved from, so this counts the inbox alone and
    // the archived message does not add to it.
    for (size_t at = sms.find("<Type>Inbox</Type>"); at != std::string::npos; at = sms.find("<Type>Inbox</Type>", at + 1))
      ++inbox;
    EXPECT_EQ(inbox, c.smsEntries) << c.what;
    EXPECT_NE(sms.find("<Text>kept</Text><Type>Archiv</Type>"), std::string::npos) << c.what;
    if (c.contactEntries == 0) {
      EXPECT_EQ(contacts, std::string(kDeclUtf8) + "<AddressBook></AddressBook>") << c.what;
    }
  }
}

// A character the chosen encoding lacks is written as a decimal reference: the euro sign is
// U+20AC, which gives &#8364; in ISO-8859-1, while windows-1252 has it as the byte 80. In the
// "Łódź" case the d is spelled \x64 because a plain d after \xF3 would be read as part of the same
// escape.
TEST_F(PhoneListFilesTest, FilesAreWrittenAndReadInTheDeclaredEncoding) {
  PhoneState& p = app().phone;
  struct Case {
    const char* encoding;
    const char* name;
    std::string bytesInFile;  // how the name stands in INTERNALPB.XML
  };
  const Case cases[] = {
      {"ISO-8859-1", "Müller", "M\xFCller"},
      {"ISO-8859-1", "5 €", "5 &#8364;"},  // no place for it: a reference
      {"KOI8-R", "Пётр Ильич", "\xF0\xA3\xD4\xD2 \xE9\xCC\xD8\xC9\xDE"},
      {"windows-1252", "5 € Łódź", "5 \x80 &#321;\xF3\x64&#378;"},
      {"UTF-8", "5 € 李", "5 € 李"},
  };
  for (const Case& c : cases) {
    StartLink(c.encoding);
    p.IntContactList = {FullContact(c.name)};
    p.SimContactList = {FullContact(c.name)};
    p.IntListLoaded = p.SimBookLoaded = true;
    SavePhoneListsXml();
    const std::string bytes = dir.Read("INTERNALPB.XML");
    // The declaration repeats the setting letter for letter, so a reader can decode the file
    // without knowing the setting.
    EXPECT_TRUE(bytes.starts_with(std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>")) << bytes;
    EXPECT_NE(bytes.find("<Name>" + c.bytesInFile + "</Name>"), std::string::npos) << c.encoding << " " << c.name;
    // The SIM book is UTF-8 whatever the setting says.
    EXPECT_NE(dir.Read("SIMPB.XML").find(std::string(R"(encoding="utf-8"?><AddressBook><AddressBookEntry><Name>)") +
                                         c.name + "<"),
              std::string::npos)
        << c.encoding;

    StartLink(c.encoding);
    LoadContactsXml(0);
    LoadContactsXml(2);
    EXPECT_EQ(p.IntContactList.at(0).Name, c.name) << c.encoding;
    EXPECT_EQ(p.SimContactList.at(0).Name, c.name) << c.encoding;
  }
  EXPECT_TRUE(Warnings().empty());
}

// Two saves of two files give a single warning, and the files are declared as what they really
// hold, UTF-8, not as the name that was asked for.
TEST_F(PhoneListFilesTest, UnknownEncodingWritesUtf8AndWarnsOncePerLinkStart) {
  PhoneState& p = app().phone;
  StartLink("NoSuchEncoding");
  p.IntContactList = {FullContact("Müller")};
  p.CallList = {CallEntry{"Ada", "1", "", "", "in"}};
  p.IntListLoaded = p.CallsLoaded = true;
  SavePhoneListsXml();
  SavePhoneListsXml();
  const std::vector<std::string> warnings = TextsStarting(DebugLogTexts(Log()), "WARNING! phonebooksencoding");
  EXPECT_EQ(warnings, std::vector<std::string>{"WARNING! phonebooksencoding NoSuchEncoding unknown, writing UTF-8"});
  EXPECT_TRUE(dir.Read("INTERNALPB.XML").starts_with(kDeclUtf8 + std::string("<AddressBook><AddressBookEntry><Name>Müller<")));
  EXPECT_TRUE(dir.Read("CALLS.XML").starts_with(kDeclUtf8));
  EXPECT_TRUE(Errors().empty());

  // A name with an iconv option is no encoding a reader knows either.
  StartLink("ASCII//TRANSLIT");
  // The log was not cleared, so 2 is the first start's warning plus this one. Nothing has been
  // saved since this start, which shows that the start itself gives the warning.
  EXPECT_EQ(TextsStarting(DebugLogTexts(Log()), "WARNING! phonebooksencoding").size(), 2u);
  // The setting is still unusable here, yet the names come back whole: reading goes by the
  // declaration in the file, not by the setting.
  LoadContactsXml(0);
  LoadCallsXml();
  EXPECT_EQ(p.IntContactList.at(0).Name, "Müller");
  EXPECT_EQ(p.CallList.at(0).name, "Ada");
}

TEST_F(PhoneListFilesTest, Utf16FilesAreReadByTheirByteOrderMarkOrFirstCharacters) {
  PhoneState& p = app().phone;
  // "<AllCalls><Call><name>Zoë</name></Call></AllCalls>" without a
  // declaration, in UTF-16 either way round, with and without the mark.
  auto utf16 = [&](bool little, bool mark) {
    // The mark is the character U+FEFF, stored as FF FE with the low byte first and as FE FF with
    // the high byte first.
    std::string out = mark ? (little ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) : std::string();
    for (char c : std::string("<AllCalls><Call><name>Zo")) {
      // The braces matter: they build a string of these two characters. With parentheses,
      // std::string(c, '\0') would mean c copies of the zero byte.
      out += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    // The ë is U+00EB, so it also needs just one byte and a zero. The length 2 is given because a
    // string built from the bare literal would end at its first zero byte.
    out += little ? std::string("\xEB\0", 2) : std::string("\0\xEB", 2);
    for (char c : std::string("</name></Call></AllCalls>")) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  for (bool little : {true, false}) {
    StartLink();
    dir.Write("CALLS.XML", utf16(little, true));
    LoadCallsXml();
    EXPECT_EQ(p.CallList.at(0).name, "Zoë") << little;
  }
  // Written in UTF-16 (no mark) and read back by its first characters.
  StartLink("UTF-16LE");
  p.CallList = {CallEntry{"Zoë 李", "1", "", "", ""}};
  p.CallsLoaded = true;
  SavePhoneListsXml();
  // Ten bytes are the five characters "<?xml" at two bytes each. The first byte is already the
  // '<', so no mark was written and the reader has to go by the pattern of zeros.
  EXPECT_TRUE(dir.Read("CALLS.XML").starts_with(std::string("<\0?\0x\0m\0l\0", 10)));
  StartLink("UTF-16LE");
  LoadCallsXml();
  EXPECT_EQ(p.CallList.at(0).name, "Zoë 李");
  EXPECT_TRUE(Warnings().empty());
}

// The type is compared without regard to case, so INBOX and inbox both reach the inbox. Messages
// b, with an unknown type, and c, with none, land in no list. Inbox, outbox and sent list are
// replaced by what the file holds, while the archive is added to.
TEST_F(PhoneListFilesTest, MessagesGoToTheListTheirTypeNames) {
  PhoneState& p = app().phone;
  StartLink();
  dir.Write("SMS.XML",
            "<AllSMS>"
            "<SMS><Name>a</Name><Type>INBOX</Type></SMS>"
            "<SMS><Name>b</Name><Type>Foo</Type></SMS>"
            "<SMS><Name>c</Name></SMS>"
            "<SMS><Name>d</Name><Type>inbox</Type></SMS>"
            "<SMS><Name>e</Name><Type>smsSent</Type><Date>2009/01/01</Date></SMS>"
            "<SMS><Name>f</Name><Type>archiv</Type></SMS>"
            "<SMS><Name>g</Name><Type>Outbox</Type></SMS>"
            "</AllSMS>");
  // The two lists are filled beforehand to show the difference: "stale" has to be gone after the
  // load, "held" has to stay.
  p.SmsInList = {SmsEntry{"stale", "", "", "", "", ""}};
  p.SmsArchiveList = {SmsEntry{"held", "9", "t", "2008/01/01", "08:00", "in "}};
  LoadSmsXml();
  EXPECT_TRUE(p.SmsLoaded);
  // Both inbox messages have an empty date; both are loaded.
  EXPECT_EQ(Describe(p.SmsInList), (std::vector<std::string>{"a|||||", "d|||||"}));
  EXPECT_EQ(Describe(p.SmsSentList), std::vector<std::string>{"e||2009/01/01|||"});
  EXPECT_EQ(Describe(p.SmsOutList), std::vector<std::string>{"g|||||"});
  // The archive is not emptied: what it held stays first.
  EXPECT_EQ(Describe(p.SmsArchiveList), (std::vector<std::string>{"held|9|2008/01/01|08:00|t|in ", "f|||||"}));

  // An archive holding only its placeholder takes the first message there.
  StartLink();
  // The link start has put the archive back to its single empty record. The first archived message
  // takes that record's place, so no blank entry is left in front of it.
  LoadSmsXml();
  EXPECT_EQ(Describe(p.SmsArchiveList), std::vector<std::string>{"f|||||"});
  // The four lists are written in their fixed order.
  SavePhoneListsXml();
  // The types are searched in the spelling the writer uses, although the file read above had some
  // of them in other capitals.
  const std::string written = dir.Read("SMS.XML");
  const size_t in = written.find("Inbox"), out = written.find("Outbox"), sent = written.find("SMSSent"),
               archive = written.find("Archiv");
  EXPECT_TRUE(in < out && out < sent && sent < archive) << written;
}

// Bytes that no reader can take, each set aside whole and counted missing.
TEST_F(PhoneListFilesTest, AnUnreadableFileIsKeptAsideAndNeverWrittenOver) {
  PhoneState& p = app().phone;
  // A well-formed document with a proper entry at the bottom, so that its depth is the one thing
  // wrong with it.
  std::string nested;
  for (int i = 0; i < 100'000; ++i) nested += "<a>";
  nested += "<AddressBookEntry><Name>deep</Name></AddressBookEntry>";
  for (int i = 0; i < 100'000; ++i) nested += "</a>";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cases with a doctype show that it is refused even when the rest of the file could be read.
  // An empty file counts as unreadable too, unlike "<AddressBook/>", which loads as an empty list.
  const Case cases[] = {
      {"truncated", "<?xml version=\"1.0\"?><AddressBook><AddressBookEntry><Name>Ada</Na"},
      {"nested entities",
       "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;\">]><AddressBook><AddressBookEntry><Name>&c;</Name></AddressBookEntry>"
       "</AddressBook>"},
      {"a plain doctype",
       "<!DOCTYPE AddressBook SYSTEM \"x.dtd\"><AddressBook><AddressBookEntry><Name>Ada</Name>"
       "</AddressBookEntry></AddressBook>"},
      {"bytes not in UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AddressBook><AddressBookEntry><Name>M\xFC"
                             "ller</Name></AddressBookEntry></AddressBook>"},
      {"bytes not in ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><AddressBook><AddressBookEntry><Name>M\xFC"
                             "ller</Name></AddressBookEntry></AddressBook>"},
      {"an encoding nobody knows",
       "<?xml version=\"1.0\" encoding=\"x-nothing\"?><AddressBook></AddressBook>"},
      {"100,000 nested elements", nested},
      {"empty", ""},
      {"no element at all", "just text"},
  };
  for (const Case& c : cases) {
    // Log and copy of the case before are removed, so that exactly one warning is expected below
    // and the plain name ending in .unreadable is free again.
    RemoveDebugLog(dir / "debug.txt");
    fs::remove(dir / "INTERNALPB.XML.unreadable");
    StartLink();
    dir.Write("INTERNALPB.XML", c.bytes);
    p.IntContactList = {FullContact("in memory")};
    LoadContactsXml(0);
    EXPECT_FALSE(p.IntListLoaded) << c.what;
    EXPECT_EQ(p.IntContactList.at(0).Name, "in memory") << c.what;
    const std::string path = dir / "INTERNALPB.XML";
    EXPECT_EQ(Warnings(), std::vector<std::string>{"WARNING! Phone lists: " + path + " cannot be read, kept as " +
                                                   path + ".unreadable"})
        << c.what;
    // The file is moved, not copied: its old place is empty and the bytes are found unchanged
    // under the new name. That is why the save further down may write there.
    EXPECT_FALSE(fs::exists(path)) << c.what;
    EXPECT_EQ(dir.Read("INTERNALPB.XML.unreadable"), c.bytes) << c.what;
    EXPECT_EQ(Log().find("Ada"), std::string::npos) << c.what;

    // The list filled later (here: as an edit would) is saved fresh beside
    // the copy kept aside.
    p.IntContactList = {FullContact("new")};
    p.IntListLoaded = true;
    SavePhoneListsXml();
    EXPECT_NE(dir.Read("INTERNALPB.XML").find("<Name>new</Name>"), std::string::npos) << c.what;
    EXPECT_EQ(dir.Read("INTERNALPB.XML.unreadable"), c.bytes) << c.what;
  }
}

// The ten names are .unreadable and then .unreadable.1 to .unreadable.9. With the plain name and
// .2 taken, the broken file goes into the gap at .1. Once 3 to 9 are filled as well there is no
// name left, and the file stays where it is.
TEST_F(PhoneListFilesTest, CopiesAsideTakeTheFirstFreeNameAndTenAreTheMost) {
  PhoneState& p = app().phone;
  StartLink();
  const std::string path = dir / "CALLS.XML";
  dir.Write("CALLS.XML.unreadable", "first");
  dir.Write("CALLS.XML.unreadable.2", "third");
  dir.Write("CALLS.XML", "<broken");
  LoadCallsXml();
  EXPECT_EQ(dir.Read("CALLS.XML.unreadable.1"), "<broken");
  EXPECT_EQ(dir.Read("CALLS.XML.unreadable"), "first");
  EXPECT_EQ(dir.Read("CALLS.XML.unreadable.2"), "third");

  for (int n = 3; n <= 9; ++n) dir.Write("CALLS.XML.unreadable." + std::to_string(n), "older");
  RemoveDebugLog(dir / "debug.txt");
  dir.Write("CALLS.XML", "<still broken");
  LoadCallsXml();
  EXPECT_FALSE(p.CallsLoaded);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(Warnings()[0].starts_with("WARNING! Phone lists: " + path + " cannot be read")) << Warnings()[0];
  EXPECT_EQ(dir.Read("CALLS.XML"), "<still broken");
  // Filled from the phone since, it still does not replace the only copy.
  p.CallList = {CallEntry{"Ada", "1", "", "", "in"}};
  p.CallsLoaded = true;
  SavePhoneListsXml();
  EXPECT_EQ(dir.Read("CALLS.XML"), "<still broken");
  // The next link start reads it afresh.
  StartLink();
  EXPECT_TRUE(p.UnreadListFiles.empty());
}

TEST_F(PhoneListFilesTest, AFileOverTheCapStaysInPlaceUnread) {
  PhoneState& p = app().phone;
  StartLink();
  // The cap is lowered after the start, so small files can stand for huge ones: the message file
  // has 8 + 200 + 9 = 217 bytes and is over it, the phone book has 82 and is under it. The cap is
  // a global, and the fixture puts the real value back after the test.
  PhoneListFileCap = 100;
  const std::string big = "<AllSMS>" + std::string(200, ' ') + "</AllSMS>";
  dir.Write("SMS.XML", big);
  dir.Write("PHONEPB.XML", "<AddressBook><AddressBookEntry><Name>small</Name></AddressBookEntry></AddressBook>");
  LoadSmsXml();
  LoadContactsXml(1);
  const std::string path = dir / "SMS.XML";
  EXPECT_EQ(Warnings(), std::vector<std::string>{"WARNING! Phone lists: " + path + " is too large, not loaded"});
  EXPECT_FALSE(p.SmsLoaded);
  EXPECT_TRUE(p.PhoneBookLoaded);
  // The list is filled and marked as loaded, as if from the phone. The save must still leave the
  // large file alone, because its contents were never taken into memory.
  p.SmsInList = {SmsEntry{"Ada", "1", "new", "", "", "in "}};
  p.SmsLoaded = true;
  SavePhoneListsXml();
  EXPECT_EQ(dir.Read("SMS.XML"), big);
  EXPECT_FALSE(fs::exists(dir / "SMS.XML.unreadable"));
  EXPECT_NE(dir.Read("PHONEPB.XML").find("<Name>small</Name>"), std::string::npos);
}

TEST_F(PhoneListFilesTest, AFileThatCannotBeWrittenKeepsItsOldContentAndTheOthersAreWritten) {
  PhoneState& p = app().phone;
  StartLink();
  const std::string old = dir.Write("ro/INTERNALPB.XML", "<AddressBook>old</AddressBook>");
  // Set after the link start, which works out the file paths itself. Just this one list is pointed
  // into the folder that is about to lose its write permission; the call list stays in the scratch
  // folder.
  p.IntContactFile = old;
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  p.IntContactList = {FullContact("Ada")};
  p.CallList = {CallEntry{"Bob", "2", "", "", "in"}};
  p.IntListLoaded = p.CallsLoaded = true;
  // Root is not held back by file modes, so the save runs in a child process that is asked to obey
  // them. What it did is judged from the files and the log, since its memory is not shared with
  // the test.
  const int code = RunInChild({.obeyFileModes = true}, [] {
    SavePhoneListsXml();
    return 0;
  });
  // The permissions come back before the first assertion that could end the test, so the scratch
  // folder can still be cleaned up.
  fs::permissions(dir / "ro", fs::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read("ro/INTERNALPB.XML"), "<AddressBook>old</AddressBook>");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("ERROR: Phone lists: cannot write " + old + ": ")) << Errors()[0];
  EXPECT_NE(dir.Read("CALLS.XML").find("<name>Bob</name>"), std::string::npos);
}

TEST_F(PhoneListFilesTest, CharactersXmlForbidsAreDroppedSoTheFileReadsBack) {
  PhoneState& p = app().phone;
  StartLink();
  // The literal is split after \x01 because the b would otherwise be read as a further hex digit.
  // The length 9 keeps the zero byte and the x behind it, which would be cut off without it.
  p.IntContactList = {FullContact(std::string("a\x01" "b")), FullContact(std::string("tab\tnul\0x", 9)),
                      FullContact("bad \xFF byte")};
  p.IntListLoaded = true;
  SavePhoneListsXml();
  EXPECT_NE(dir.Read("INTERNALPB.XML").find("<Name>ab</Name>"), std::string::npos);
  StartLink();
  LoadContactsXml(0);
  EXPECT_TRUE(p.IntListLoaded);
  ASSERT_EQ(p.IntContactList.size(), 3u);
  EXPECT_EQ(p.IntContactList[0].Name, "ab");
  // The tab stays, as XML allows it, and the zero byte is dropped.
  EXPECT_EQ(p.IntContactList[1].Name, "tab\tnulx");
  // A byte that is not UTF-8 is not dropped but replaced: EF BF BD is the replacement character
  // U+FFFD.
  EXPECT_EQ(p.IntContactList[2].Name, "bad \xEF\xBF\xBD byte");
}

TEST_F(PhoneListFilesTest, AListFolderWithoutItsFinalSlashIsNamedInTheLog) {
  PhoneState& p = app().phone;
  // The folder has to exist, because the warning depends on the setting naming a real folder. The
  // prefix "pre_" further down names none and stays silent.
  fs::create_directories(dir / "lists");
  app().shell.phonelistspath = dir / "lists";
  InitPhoneLink();
  EXPECT_EQ(TextsStarting(DebugLogTexts(Log()), "WARNING! phonelistspath"),
            std::vector<std::string>{"WARNING! phonelistspath names a folder without a final /: " + dir / "lists"});
  // The setting is a plain prefix put in front of the file name, with no slash added: "lists" and
  // "INTERNALPB.XML" become "listsINTERNALPB.XML" beside the folder, not inside it.
  EXPECT_EQ(p.IntContactFile, dir / "listsINTERNALPB.XML");
  // A prefix that is no folder, or a folder with its slash, says nothing.
  RemoveDebugLog(dir / "debug.txt");
  app().shell.phonelistspath = dir / "lists/";
  InitPhoneLink();
  app().shell.phonelistspath = dir / "pre_";
  InitPhoneLink();
  EXPECT_TRUE(TextsStarting(DebugLogTexts(Log()), "WARNING! phonelistspath").empty());
}

}  // namespace
}  // namespace dw::test
