/*
 * Supplies the fixed sample data. Contacts and messages are built on the first call and handed out
 * as references to the same const vectors; call lists are made anew for each call and belong to
 * the caller. Calls and messages repeat numbers from the contacts, so a number changed there has
 * to be changed here in each place.
 */
#include "SamplePhoneData.h"

namespace dwphone {

const std::vector<SampleContact>& SamplePhoneContacts() {
  static const std::vector<SampleContact> contacts = {
      // One contact with a number of every kind, as a driver's book has some.
      {"Alma Berger",
       {{"/H", "0304412880"}, {"/M", "01511234501"}, {"/W", "0304419900"}, {"/F", "0304412889"},
        {"/O", "0304412777"}}},
      {"Bruno Falk", {{"/M", "0170111222"}, {"/W", "0897730410"}}},
      {"Carla Jensen", {{"/M", "01609876543"}, {"/H", "0403355120"}, {"/F", "0403355129"}}},
      {"Dario Lindqvist", {{"/M", "01725550198"}, {"/W", "0695551023"}}},
      {"Edda Moreau", {{"/H", "0221808070"}, {"/M", "01573344556"}}},
      {"Finn Okafor", {{"/M", "01768899001"}, {"/O", "0711223344"}}},
      {"Greta Novak", {{"/W", "0893344770"}, {"/M", "01624455667"}}},
      {"Hugo Sandoval", {{"/M", "01517788990"}, {"/H", "0351246810"}}},
  };
  return contacts;
}

const std::vector<SampleContact>& SampleSimContacts() {
  static const std::vector<SampleContact> contacts = {
      {"Ines Kowalski", {{"/M", "01631212343"}}},
      {"Jakob Richter", {{"/M", "01590101020"}, {"/H", "0621707080"}}},
  };
  return contacts;
}

// Compares the whole name, capitals included; an unknown list gives an empty vector. Calls stand
// newest first. One missed call is from a number in neither contact book, so the number also
// stands as its name.
std::vector<SampleCall> SampleCalls(std::string_view list) {
  if (list == "DC")
    return {{"Carla Jensen", "01609876543", "2026/12/15", "17:42"},
            {"Hugo Sandoval", "01517788990", "2026/12/14", "08:15"}};
  if (list == "RC")
    return {{"Bruno Falk", "0170111222", "2026/12/15", "12:03"},
            {"Edda Moreau", "0221808070", "2026/12/13", "19:30"}};
  if (list == "MC")
    return {{"Dario Lindqvist", "01725550198", "2026/12/16", "07:58"},
            {"08912345678", "08912345678", "2026/12/12", "21:10"}};
  return {};
}

const std::vector<SampleMessage>& SampleMessages() {
  // Newest first. A message carries no sender name; each number here is the mobile number of a
  // contact in the phone's book.
  static const std::vector<SampleMessage> messages = {
      {"0170111222", "2026/12/16", "08:05", "Running ten minutes late, start without me."},
      {"01511234501", "2026/12/15", "18:20", "Dinner at seven? I'll book the table."},
      {"01624455667", "2026/12/14", "11:47", "The parcel is at the neighbour's, number 12."},
  };
  return messages;
}

}  // namespace dwphone
