#include "tools/cbmtool/title_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

#include "platform/charset.h"

namespace {

// The transliteration, made once: making it reads ICU's rule data.
const icu::Transliterator* LatinTransliteration() {
  static const std::unique_ptr<icu::Transliterator> transliteration = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return transliteration.get();
}

// `utf8` (valid UTF-8) in composed form (NFC), so that a letter and its combining accent
// become the one letter the 8-bit set may hold.
std::string Composed(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(utf8);
  const icu::UnicodeString composed =
      nfc->normalize(icu::UnicodeString::fromUTF8(
                         icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))),
                     status);
  if (U_FAILURE(status)) return std::string(utf8);
  std::string out;
  composed.toUTF8String(out);
  return out;
}

// The letters of `utf8` (valid UTF-8, none of which the 8-bit set holds) in the 8-bit set.
std::string Transliterated(std::string_view utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (const icu::Transliterator* latin = LatinTransliteration()) latin->transliterate(text);
  std::string latin_utf8;
  text.toUTF8String(latin_utf8);
  return AnsiFromUtf8Closest(latin_utf8);
}

// The 8-bit form of `utf8`, valid UTF-8.
std::string AnsiOfValid(std::string_view utf8) {
  const std::string composed = Composed(utf8);
  std::string ansi;
  std::size_t run_start = 0;  // the first byte of the letters the set lacks, when run_length > 0
  std::size_t run_length = 0;
  const auto end_run = [&] {
    if (run_length > 0)
      ansi += Transliterated(std::string_view(composed).substr(run_start, run_length));
    run_length = 0;
  };
  for (std::size_t at = 0; at < composed.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> character = NextUtf8Character(composed, at);
    const BYTE code = character ? AnsiFromUnicode(*character) : 0;
    if (code != 0 || (character && *character == 0)) {
      end_run();
      ansi.push_back(static_cast<char>(code));
      continue;
    }
    if (run_length == 0) run_start = start;
    run_length = at - run_start;
  }
  end_run();
  return ansi;
}

}  // namespace

std::string AnsiTitle(std::string_view utf8) {
  std::string ansi;
  std::size_t valid_start = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    if (NextUtf8Character(utf8, at)) continue;
    ansi += AnsiOfValid(utf8.substr(valid_start, start - valid_start));
    ansi.push_back(utf8[start]);
    at = start + 1;
    valid_start = at;
  }
  return ansi + AnsiOfValid(utf8.substr(valid_start));
}
