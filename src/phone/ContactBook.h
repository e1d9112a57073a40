#pragma once
// One of the three phone books: its contacts in book order, and a stamp
// that tells whether the book changed since it was last looked at.
//
// The list screens keep an index of the books' numbers between fills; it is
// good only while no book has changed. So a book is changed only through its
// own members, and every member that can change it (or hands out something
// that can: a non-const element, iterator or the records themselves) gives
// the book a new stamp first. Stamps come from one counter for the whole
// program, so no two states of any books share one, also across a book
// destroyed and another made in its place. A reference or iterator taken for
// a change is used at once, never kept for later.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "phone/Contact.h"

namespace dw {

class ContactBook {
 public:
  using Records = std::vector<Contact>;

  ContactBook() : stamp_(NewStamp()) {}
  explicit ContactBook(Records records) : records_(std::move(records)), stamp_(NewStamp()) {}
  ContactBook(std::initializer_list<Contact> records) : records_(records), stamp_(NewStamp()) {}
  ContactBook(const ContactBook& other) : records_(other.records_), stamp_(NewStamp()) {}
  ContactBook(ContactBook&& other) noexcept : records_(std::move(other.records_)), stamp_(NewStamp()) {
    other.stamp_ = NewStamp();
  }
  ContactBook& operator=(const ContactBook& other) {
    if (this != &other) Edit() = other.records_;
    return *this;
  }
  ContactBook& operator=(ContactBook&& other) noexcept {
    if (this != &other) {
      Edit() = std::move(other.records_);
      other.stamp_ = NewStamp();
    }
    return *this;
  }
  ContactBook& operator=(const Records& records) {
    Edit() = records;
    return *this;
  }
  ContactBook& operator=(Records&& records) {
    Edit() = std::move(records);
    return *this;
  }
  ContactBook& operator=(std::initializer_list<Contact> records) {
    Edit() = records;
    return *this;
  }

  // ---- Reading ----
  uint64_t Stamp() const { return stamp_; }
  const Records& records() const { return records_; }
  operator const Records&() const { return records_; }  // NOLINT: a book reads as its records
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const Contact& operator[](size_t i) const { return records_[i]; }
  const Contact& at(size_t i) const { return records_.at(i); }
  const Contact& front() const { return records_.front(); }
  const Contact& back() const { return records_.back(); }
  Records::const_iterator begin() const { return records_.begin(); }
  Records::const_iterator end() const { return records_.end(); }

  // ---- Changing: each gives the book a new stamp ----
  // The records to change in place; for a change the members below do not
  // offer (a read into the book, a sort).
  Records& Edit() {
    stamp_ = NewStamp();
    return records_;
  }
  Contact& operator[](size_t i) { return Edit()[i]; }
  Contact& at(size_t i) { return Edit().at(i); }
  Contact& front() { return Edit().front(); }
  Contact& back() { return Edit().back(); }
  Records::iterator begin() { return Edit().begin(); }
  Records::iterator end() { return Edit().end(); }
  void push_back(const Contact& c) { Edit().push_back(c); }
  void push_back(Contact&& c) { Edit().push_back(std::move(c)); }
  template <class... Args>
  Contact& emplace_back(Args&&... args) {
    return Edit().emplace_back(std::forward<Args>(args)...);
  }
  Records::iterator insert(Records::const_iterator at, const Contact& c) { return Edit().insert(at, c); }
  Records::iterator insert(Records::const_iterator at, Contact&& c) { return Edit().insert(at, std::move(c)); }
  Records::iterator erase(Records::const_iterator at) { return Edit().erase(at); }
  Records::iterator erase(Records::const_iterator first, Records::const_iterator last) {
    return Edit().erase(first, last);
  }
  void pop_back() { Edit().pop_back(); }
  void clear() { Edit().clear(); }
  void resize(size_t n) { Edit().resize(n); }
  void assign(size_t n, const Contact& c) { Edit().assign(n, c); }
  void reserve(size_t n) { Edit().reserve(n); }  // may move the records

 private:
  static uint64_t NewStamp();

  Records records_;
  uint64_t stamp_;
};

// An emptied book holds one record with every field empty, as every
// emptied phone list does.
inline void EmptyPhoneList(ContactBook& book) { book.assign(1, Contact{}); }

}  // namespace dw
