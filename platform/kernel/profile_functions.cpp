// The profile functions over the profile files of profile_files.h: every call looks at the
// file afresh (parsing it again only when it changed), and every write replaces it whole, so
// other programs' changes are seen at the next call and a failed write leaves the old file as
// it was. A file that reads as UTF-8 (utf8_text.h) gives its texts in
// ANSI and takes the texts written to it in UTF-8, unless it is one of the platform's own
// settings files (WIN.INI, SYSTEM.INI, CONTROL.INI), which are always in the 8-bit set.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel.h"
#include "platform/kernel/file_replace.h"
#include "platform/kernel/key_list.h"
#include "platform/kernel/path_mapping.h"
#include "platform/kernel/profile_files.h"
#include "platform/kernel/utf8_text.h"

namespace {

constexpr char kWinIni[] = "win.ini";

// The platform's own settings files: written by the system in its 8-bit set, and holding bytes
// that are no text (the scrambled password) which could happen to form valid UTF-8.
bool IsPlatformSettingsFile(LPCSTR file) {
  if (file == nullptr) return false;
  const std::string_view path(file);
  const std::size_t slash = path.find_last_of("\\/");
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (const char* own : {kWinIni, "system.ini", "control.ini"}) {
    if (lstrcmpi(name.c_str(), own) == 0) return true;
  }
  return false;
}

// Whether the texts of `file`, whose bytes are `bytes`, are UTF-8 (utf8_text.h); never for the
// platform's own settings files.
bool HoldsUtf8(LPCSTR file, std::string_view bytes) {
  return !IsPlatformSettingsFile(file) && ReadsAsUtf8(bytes);
}

// The text to parse of a file that may hold UTF-8, and of one that never does.
std::string AnsiOfUtf8File(const std::string& bytes) {
  return ReadsAsUtf8(bytes) ? AnsiFromUtf8Closest(bytes) : bytes;
}
std::string AnsiFile(const std::string& bytes) { return bytes; }

// The profile file at `path`, read as the texts of `file` are read.
ProfileFile ReadProfile(LPCSTR file, const std::string& path) {
  return ReadProfileFile(path, IsPlatformSettingsFile(file) ? AnsiFile : AnsiOfUtf8File);
}

// The profile's text in ANSI: a missing file reads as an empty one, a file that cannot be read
// now as it read last.
std::shared_ptr<const ProfileText> ReadProfile(LPCSTR file) {
  const std::string path = MapSystemPath(file);
  if (path.empty()) return std::make_shared<const ProfileText>("");
  return ReadProfile(file, path).text;
}

// A text to write into a file: in UTF-8 when the file reads as UTF-8 (`utf8`), so that it
// stays so; else as it stands. Null stays null.
std::optional<std::string> InFileForm(LPCSTR text, bool utf8) {
  if (text == nullptr) return std::nullopt;
  return utf8 ? Utf8FromAnsi(text) : std::string(text);
}

// Copies `text` cut to size - 1 bytes, terminated; returns the bytes copied.
INT CopyCut(std::string_view text, LPSTR buffer, INT size) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<INT>(length);
}

// The key list (see key_list.h). Returns the bytes written, the final NUL excluded.
INT CopyKeyList(const ProfileText& profile, LPCSTR section, LPSTR buffer, INT size) {
  std::size_t used = 0;
  if (section != nullptr) {
    const std::vector<std::string> keys = profile.KeyNames(section);
    const std::size_t listed = KeyNamesThatFit(keys, static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < listed; ++i) {
      std::memcpy(buffer + used, keys[i].c_str(), keys[i].size() + 1);
      used += keys[i].size() + 1;
    }
  }
  buffer[used] = '\0';
  return static_cast<INT>(used);
}

// A profile write must stay on its own line and keep the file's structure: no line breaks
// anywhere, no '=' in a key, and no key or section that would read back as something else.
bool IsWritable(LPCSTR section, LPCSTR key, LPCSTR value) {
  const auto has_line_break = [](LPCSTR text) {
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
  };
  if (section == nullptr || has_line_break(section) || std::strchr(section, ']') != nullptr) {
    return false;
  }
  if (key != nullptr) {
    const std::string_view k(key);
    const std::size_t first = k.find_first_not_of(" \t");
    if (first == std::string_view::npos || k[first] == ';' || k[first] == '[' ||
        k.find('=') != std::string_view::npos || has_line_break(key)) {
      return false;
    }
  }
  return !has_line_break(value);
}

}  // namespace

INT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            INT size, LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::shared_ptr<const ProfileText> profile = ReadProfile(file);
  if (key == nullptr) return CopyKeyList(*profile, section, buffer, size);
  const std::optional<std::string> value =
      section != nullptr ? profile->Value(section, key) : std::nullopt;
  if (value) return CopyCut(*value, buffer, size);
  return CopyCut(default_value != nullptr ? default_value : "", buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file) {
  const std::optional<std::string> value =
      section != nullptr && key != nullptr ? ReadProfile(file)->Value(section, key)
                                           : std::nullopt;
  if (!value || value->empty()) return static_cast<UINT>(default_value);
  UINT number = 0;
  for (const char c : *value) {
    if (c < '0' || c > '9') break;
    number = static_cast<UINT>(number * 10u + static_cast<UINT>(c - '0'));
  }
  return number;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  errno = EINVAL;
  if (!IsWritable(section, key, value)) return FALSE;
  const std::string path = MapSystemPath(file);
  if (path.empty()) return FALSE;
  const ProfileFile old_file = ReadProfile(file, path);
  if (old_file.state == ProfileState::Unreadable) return FALSE;  // never replace what we cannot read
  const std::string& old_bytes = *old_file.bytes;
  // A UTF-8 file gets the change in UTF-8 (ProfileText keeps its byte-order mark, if any).
  const bool utf8 = HoldsUtf8(file, old_bytes);
  ProfileText profile(old_bytes);
  const std::string file_section = *InFileForm(section, utf8);
  const std::optional<std::string> file_key = InFileForm(key, utf8);
  const std::optional<std::string> file_value = InFileForm(value, utf8);
  if (!file_key) {
    profile.DeleteSection(file_section);
  } else if (!file_value) {
    profile.DeleteKey(file_section, *file_key);
  } else {
    profile.SetValue(file_section, *file_key, *file_value);
  }
  const std::string new_bytes = profile.Bytes();
  if (new_bytes == old_bytes) return TRUE;
  if (new_bytes.size() > kProfileSizeLimit) {
    errno = EFBIG;  // it would no longer be read
    return FALSE;
  }
  return ReplaceWholeFile(path, new_bytes) ? TRUE : FALSE;
}

INT GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, INT size) {
  return GetPrivateProfileString(section, key, default_value, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT default_value) {
  return GetPrivateProfileInt(section, key, default_value, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}
