/*
 * Edits a byte string through a caret and an anchor, both kept between 0 and the text's length.
 * Typing and deleting first remove the selection, if there is one, and leave caret and anchor
 * together. Growth goes through Reserve before the string is written, since a reallocation by
 * std::string itself would free the old characters unwiped.
 */
#include "platform/dialogs/edit_text.h"

#include <string.h>  // explicit_bzero

#include <algorithm>

EditText::EditText() { text_.reserve(64); }

EditText::~EditText() { Wipe(); }

EditText::EditText(const EditText& other) : EditText() { *this = other; }

EditText& EditText::operator=(const EditText& other) {
  if (this == &other) return *this;
  // Assign comes first because it sets the caret and anchor to 0.
  Assign(other.text_);
  caret_ = other.caret_;
  anchor_ = other.anchor_;
  limit_ = other.limit_;
  return *this;
}

// Covers the whole capacity, as erased characters can remain beyond the current end. The length
// stays unchanged.
void EditText::Wipe() { explicit_bzero(text_.data(), text_.capacity()); }

// Grows the storage by hand so that the old one is wiped before it is given back.
void EditText::Reserve(std::size_t size) {
  if (size <= text_.capacity()) return;
  std::string bigger;
  bigger.reserve(std::max(size, text_.capacity() * 2));
  bigger.assign(text_);
  Wipe();
  text_.swap(bigger);
}

void EditText::set_limit(std::size_t limit) { limit_ = limit == 0 ? kDefaultLimit : limit; }

// The text must not be a view of text_ itself, which is wiped before the copy.
void EditText::Assign(std::string_view text) {
  Reserve(text.size());
  Wipe();
  text_.assign(text);
  caret_ = anchor_ = 0;
}

void EditText::EraseSelection() {
  const std::size_t begin = selection_begin();
  text_.erase(begin, selection_end() - begin);
  caret_ = anchor_ = begin;
}

bool EditText::Type(char c) {
  // The selection is about to be replaced, so it does not count. At limit 5, a full text with 2
  // characters selected keeps 3 and accepts one more; with none selected it refuses.
  const std::size_t kept = text_.size() - (selection_end() - selection_begin());
  if (kept + 1 > limit_) return false;
  EraseSelection();
  Reserve(text_.size() + 1);
  text_.insert(caret_, 1, c);
  caret_ = anchor_ = caret_ + 1;
  return true;
}

bool EditText::Backspace() {
  if (has_selection()) {
    EraseSelection();
    return true;
  }
  if (caret_ == 0) return false;
  text_.erase(caret_ - 1, 1);
  caret_ = anchor_ = caret_ - 1;
  return true;
}

bool EditText::Delete() {
  if (has_selection()) {
    EraseSelection();
    return true;
  }
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, 1);
  return true;
}

void EditText::MoveTo(std::size_t position, bool extend) {
  caret_ = std::min(position, text_.size());
  if (!extend) anchor_ = caret_;
}

void EditText::Left(bool extend) {
  if (!extend && has_selection()) {
    MoveTo(selection_begin(), false);
  } else {
    MoveTo(caret_ == 0 ? 0 : caret_ - 1, extend);
  }
}

void EditText::Right(bool extend) {
  if (!extend && has_selection()) {
    MoveTo(selection_end(), false);
  } else {
    MoveTo(caret_ + 1, extend);
  }
}

void EditText::Select(std::size_t begin, std::size_t end) {
  anchor_ = std::min(begin, text_.size());
  caret_ = std::min(end, text_.size());
}
