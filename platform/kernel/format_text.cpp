// wsprintf's formatting: %s %c %d %i %u %x %X and %%, with the flags '-' and '0', a width, and
// 'l' for 32-bit arguments. Without 'l' a number argument is the platform's 16-bit int, so only
// its low 16 bits count. Any other character after '%' is copied as it stands.
#include <cstdarg>
#include <cstdint>

#include "platform/kernel.h"

namespace {

// Appends to a fixed buffer, dropping what does not fit and keeping room for the terminator.
class BoundedOutput {
 public:
  BoundedOutput(char* buffer, std::size_t size) : buffer_(buffer), capacity_(size - 1) {}
  void Put(char c) {
    if (length_ < capacity_) buffer_[length_++] = c;
  }
  void PutRepeated(char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put(c);
  }
  INT Finish() {
    buffer_[length_] = '\0';
    return static_cast<INT>(length_ > 0x7FFF ? 0x7FFF : length_);
  }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

struct FieldFormat {
  bool left_align = false;
  bool zero_pad = false;
  std::size_t width = 0;
};

// Writes `text` (of `length` bytes) padded to the field width. Zero padding goes after a sign.
void PutField(BoundedOutput& out, const FieldFormat& field, const char* text, std::size_t length) {
  const std::size_t padding = field.width > length ? field.width - length : 0;
  if (field.left_align) {
    for (std::size_t i = 0; i < length; ++i) out.Put(text[i]);
    out.PutRepeated(' ', padding);
    return;
  }
  if (field.zero_pad && length > 0 && text[0] == '-') {
    out.Put('-');
    out.PutRepeated('0', padding);
    for (std::size_t i = 1; i < length; ++i) out.Put(text[i]);
    return;
  }
  out.PutRepeated(field.zero_pad ? '0' : ' ', padding);
  for (std::size_t i = 0; i < length; ++i) out.Put(text[i]);
}

// The digits of `value` in `base`, into the end of `digits`; returns where they start.
char* FormatUnsigned(std::uint32_t value, unsigned base, bool upper, char* end) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char* start = end;
  do {
    *--start = symbols[value % base];
    value /= base;
  } while (value != 0);
  return start;
}

}  // namespace

INT wsprintfBounded(LPSTR buffer, std::size_t size, LPCSTR format, ...) {
  if (buffer == nullptr || size == 0) return 0;
  BoundedOutput out(buffer, size);
  if (format == nullptr) return out.Finish();

  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    FieldFormat field;
    for (;; ++p) {
      if (*p == '-') {
        field.left_align = true;
      } else if (*p == '0') {
        field.zero_pad = true;
      } else {
        break;
      }
    }
    while (*p >= '0' && *p <= '9') {
      field.width = field.width * 10 + static_cast<std::size_t>(*p - '0');
      if (field.width > size) field.width = size;  // no field is wider than the buffer
      ++p;
    }
    const bool is_long = *p == 'l';
    if (is_long) ++p;

    char digits[16];
    char* const digits_end = digits + sizeof digits;
    switch (*p) {
      case '\0':
        out.Put('%');  // a lone '%' at the end is copied; stop at the terminator
        --p;
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "";
        std::size_t length = 0;
        while (text[length] != '\0') ++length;
        PutField(out, field, text, length);
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(args, int));
        PutField(out, field, &c, 1);
        break;
      }
      case 'd':
      case 'i': {
        const int raw = va_arg(args, int);
        const std::int32_t value = is_long ? static_cast<std::int32_t>(raw)
                                           : static_cast<std::int16_t>(raw);
        const std::uint32_t magnitude =
            value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        char* start = FormatUnsigned(magnitude, 10, false, digits_end);
        if (value < 0) *--start = '-';
        PutField(out, field, start, static_cast<std::size_t>(digits_end - start));
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const auto raw = va_arg(args, unsigned int);
        const std::uint32_t value = is_long ? static_cast<std::uint32_t>(raw)
                                            : static_cast<std::uint16_t>(raw);
        char* start = FormatUnsigned(value, *p == 'u' ? 10u : 16u, *p == 'X', digits_end);
        PutField(out, field, start, static_cast<std::size_t>(digits_end - start));
        break;
      }
      default:
        out.Put(*p);  // "%%" and unknown conversions
        break;
    }
  }
  va_end(args);
  return out.Finish();
}
