#pragma once
// Editing the internal phone book, the one list the user changes: a new
// contact typed in, a contact of the phone's or the SIM card's book copied,
// a number of a call or typed on the dial screen kept under a contact, a
// contact changed or deleted. The contact being edited lives in the text
// boxes of contactdetails.skin (ContactFormFields) until it is saved.
//
// Every change writes INTERNALPB.XML at once: a car PC loses power without
// warning, and the book is the user's own work.
#include <string>

namespace dw {

// "add" on the phone screens (field ""), or a number field chosen on
// choose_save_number.skin ("home", "work", "mobil", "fax", "other").
// Without a field: a number with no contact yet (a call, a message, the
// dial screen's typed number) asks for its field first; a named contact of
// the phone's or the SIM card's book opens the form with its values; any
// other case opens an empty form. With a field: the number waiting in
// ContactField goes into that field and the form opens as a new contact.
void ChooseOrSaveNumber(const std::string& field);

// "save" on the details form: the form's boxes go into the contact edited
// in place, or into a new contact (one opened as new, copied from another
// list, or whose record is no longer in the book), the book is sorted by
// name and written, and the form is left.
void SaveContactDetails();

// The confirmed "delete": the selected contact leaves the internal book,
// the book is written and the list shown is refilled. Nothing happens
// without a selection inside the book.
void DeleteInternalContact();

// Installs the three for the dispatcher's words.
void InstallContactEditing();

}  // namespace dw
