// The text of a one-line edit field with its caret, selection and length limit, apart from any
// window: what typing, deleting and moving do to it.
//
// The selection runs between the anchor and the caret (either may come first); with both at
// the same place nothing is selected. The storage is wiped when the text is replaced or the
// object goes, so a password typed into a field does not linger in freed memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class EditText {
 public:
  static constexpr std::size_t kDefaultLimit = 30000;

  EditText();
  ~EditText();
  EditText(const EditText& other);
  EditText& operator=(const EditText& other);

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t selection_begin() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::size_t selection_end() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool has_selection() const { return caret_ != anchor_; }

  // The most characters typing may make the text hold (0: the default limit). A longer text
  // set from outside is kept.
  void set_limit(std::size_t limit);
  std::size_t limit() const { return limit_; }

  // Replaces the whole text; the caret goes to its start.
  void Assign(std::string_view text);
  // Types `c` over the selection. False (nothing changes) when the limit refuses it.
  bool Type(char c);
  // Deletes the selection, else the character before (Backspace) or after (Delete) the caret.
  // True when the text changed.
  bool Backspace();
  bool Delete();
  // Moves the caret; with `extend` the anchor stays and the selection grows or shrinks.
  void MoveTo(std::size_t position, bool extend);
  void Left(bool extend);
  void Right(bool extend);
  void Home(bool extend) { MoveTo(0, extend); }
  void End(bool extend) { MoveTo(text_.size(), extend); }
  // Selects [begin, end), both clamped to the text; the caret goes to `end`.
  void Select(std::size_t begin, std::size_t end);

 private:
  void EraseSelection();
  void Reserve(std::size_t size);
  void Wipe();

  std::string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t limit_ = kDefaultLimit;
};
