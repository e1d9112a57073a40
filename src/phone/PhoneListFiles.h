#pragma once
// The five phone list files: the internal book (INTERNALPB.XML), the
// phone's and the SIM card's books (PHONEPB.XML, SIMPB.XML), the call log
// (CALLS.XML) and the text messages (SMS.XML, four lists in one file). Each
// is one XML document without indentation or attributes: a declaration, a
// root, one entry element per record and one child per field.
//
// A file is read into a new document each time and nothing is kept between
// calls. A file that is there but cannot be read (not well-formed, a
// DOCTYPE, bytes not in its encoding, nested beyond any real list) is
// renamed aside to NAME.unreadable (then .1 to .9) and counts as missing, so
// the user's only copy is never written over with an empty list. One that
// is too large, cannot be opened or cannot be set aside stays where it is,
// unread, and is not written over during this link start.
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

// The largest list file that is read, far above real use (50,000 messages
// or 20,000 contacts take a few tens of MiB). Tests lower it.
inline uint64_t PhoneListFileCap = uint64_t{256} << 20;

// The deepest element nesting a list file may have; the real files nest
// three deep.
constexpr int kPhoneListMaxDepth = 64;

// Reads a contact file into its list and sets the list's loaded flag:
// 0 the internal book, 1 the phone's, 2 the SIM card's; other numbers do
// nothing. A missing file leaves list and flag as they are.
void LoadContactsXml(int16_t list);
// CALLS.XML into CallList, setting CallsLoaded.
void LoadCallsXml();
// SMS.XML into the four message lists, setting SmsLoaded. The archive is
// not emptied first: the file's archived messages follow those it holds.
void LoadSmsXml();

// SMS.XML into the four message lists before a change to one of them, so
// the change is never written over messages not yet read, nor lost because
// the lists were never loaded. SmsLoaded is then set when the file was
// read, is missing or was set aside; it stays false only while an
// unreadable file stays in place, and the change is kept in memory (a
// later read of the file keeps it after the file's messages).
void EnsureSmsLoaded();

// Writes every list whose loaded flag is set to its file, each through the
// atomic writer; a file that cannot be written keeps its old content, gets
// an ERROR line, and the next files are still written. Each file written
// clears its changed mark.
void SavePhoneListsXml();

// Changed marks, by list number (0..2 the books, 3..6 the call log, 7..10
// the messages; other numbers name no file). Answers from the phone mark
// their list; its file is written at the close or the next link start.
void MarkPhoneListChanged(int16_t list);
bool PhoneListChanged(int16_t list);
// Writes the file of a list the user has just changed, so a power loss
// costs nothing. A list not loaded is not written (its file may hold what
// was never read); the mark then stays, as it does when the write fails,
// so the next save or the close tries again.
void SavePhoneList(int16_t list);
// Writes every loaded list marked changed: the link does this first when
// it starts again, before its lists are emptied.
void SaveChangedPhoneLists();
// A link start: the five paths become `folder` glued to the file names,
// and every list is emptied with its loaded flag and mark cleared, except
// a list still marked changed whose path stays the same, which keeps its
// records and flags for the next save.
void StartPhoneListFiles(const std::string& folder);

// The encoding files are written in for the setting `phonebooksencoding`:
// the setting itself, or "UTF-8" when iconv cannot write it.
std::string PhoneListWriteEncoding(std::string_view setting);

}  // namespace dw
