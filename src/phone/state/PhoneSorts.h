#pragma once
// The sorts of the phone lists: contacts by name, the calls the phone
// program sent by date, time and number (oldest first), and its text
// messages by date and time. Keys compare without regard to case in the
// user's collation order (LC_COLLATE; C.UTF-8 when the user's locale is
// not installed). One quicksort with the middle element as pivot: equal
// keys are swapped, so their order is not kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phone/PhoneState.h"

namespace dw {

// The key that orders like the case-insensitive collation of the text:
// compare two keys with "<".
std::wstring PhoneSortKey(std::string_view text);
// Whether the sorts key a text by its folded characters' values, in UTF-8
// (the collation is C, POSIX or C.UTF-8, which orders by value alone),
// rather than by the collation's wide keys above.
bool PhoneSortsByValue();
// That key: the folded text in UTF-8, compared byte by byte; it orders as
// PhoneSortKey does under such a collation.
std::string PhoneValueKey(std::string_view text);

// Sorts list[low..high] by Name; a range outside the list (or low >= high)
// leaves the list as it is.
void SortContacts(std::vector<Contact>& list);
void SortContacts(std::vector<Contact>& list, int32_t low, int32_t high);
// The same order without moving a record (the list is left as it is):
// order[i] is the place in list of the record SortContacts(list) would put
// at i. A caller that copies the records elsewhere anyway takes them in
// this order and saves moving each record once more.
void ContactSortOrder(std::vector<Contact>& list, std::vector<size_t>& order);

// Sort the phone state's CallStaging and SmsStaging in the same way.
void SortCalls();
void SortCalls(int32_t low, int32_t high);
void SortSms();
void SortSms(int32_t low, int32_t high);

}  // namespace dw
