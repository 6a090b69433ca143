// The profile functions over the profile files of profile_files.h: every call looks at the
// file afresh (parsing it again only when it changed), and every write replaces it whole, so
// other programs' changes are seen at the next call and a failed write leaves the old file as
// it was.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel.h"
#include "platform/kernel/file_replace.h"
#include "platform/kernel/path_mapping.h"
#include "platform/kernel/profile_files.h"

namespace {

constexpr char kWinIni[] = "win.ini";

// The profile's text: a missing file reads as an empty one, a file that cannot be read now as
// it read last.
std::shared_ptr<const ProfileText> ReadProfile(LPCSTR file) {
  const std::string path = MapSystemPath(file);
  if (path.empty()) return std::make_shared<const ProfileText>("");
  return ReadProfileFile(path).text;
}

// Copies `text` cut to size - 1 bytes, terminated; returns the bytes copied.
INT CopyCut(std::string_view text, LPSTR buffer, INT size) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<INT>(length);
}

// The key names, each with its NUL, and a second NUL after the last; only whole names that
// fit before that final NUL. Returns the bytes written, the final NUL excluded.
INT CopyKeyList(const ProfileText& profile, LPCSTR section, LPSTR buffer, INT size) {
  const auto capacity = static_cast<std::size_t>(size);
  std::size_t used = 0;
  if (section != nullptr) {
    for (const std::string& key : profile.KeyNames(section)) {
      if (used + key.size() + 1 > capacity - 1) break;
      std::memcpy(buffer + used, key.c_str(), key.size() + 1);
      used += key.size() + 1;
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
  const ProfileFile old_file = ReadProfileFile(path);
  if (old_file.state == ProfileState::Unreadable) return FALSE;  // never replace what we cannot read
  ProfileText profile(*old_file.text);
  const std::string old_bytes = profile.Bytes();
  if (key == nullptr) {
    profile.DeleteSection(section);
  } else if (value == nullptr) {
    profile.DeleteKey(section, key);
  } else {
    profile.SetValue(section, key, value);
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
