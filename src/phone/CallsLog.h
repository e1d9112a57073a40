#pragma once
// The call log the phone screens show, and the name a number belongs to.
#include <string>

#include "phone/ContactNumberIndex.h"

namespace dw {

// Adds a call (kind "in" or "out") to CallList, stamped with today's date
// and the time. Each kind keeps at most `maxcalllistentries` + 1 calls: a
// kind that has more loses its oldest call, the entries behind it moving up
// one place and the new call taking the last place. An emptied list (one
// record without a name) has that record written. A call without a usable
// number ("" or "+") is named "|-un-|"; one whose name is the unknown
// caller's caption is named by its number. The call log is then marked
// changed, so it is written with the lists.
void AddCallLogEntry(const std::string& name, const std::string& number, const std::string& kind);

// The name of the first contact one of whose numbers ends in the same seven
// characters as number (numbers with and without a country prefix agree so),
// searching the three books in the order `standardphonebook` gives; the
// unknown caller's caption when none does. A number that is empty or "+"
// (a withheld caller) and a contact's empty number never match.
std::string LookupNameByNumber(const std::string& number);

// The index of the books' numbers the list fills look names up in, brought
// up to date: made again when a book, the order `standardphonebook` gives
// or the unknown caller's caption changed since it was made, else as it
// was. It answers as LookupNameByNumber; its answers stay valid until a
// book changes.
const ContactNumberIndex& NamesByNumberNow();

}  // namespace dw
