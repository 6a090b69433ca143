// KERNEL side of the platform: profile (INI) files, the Windows directory, global memory, files,
// texts, the string table, procedure instances and entry lookup.
//
// Paths in the system's own form ("C:\PICS\harbour.cbm", "\curpic$.tmp", "control.ini") are
// mapped onto this machine by platform/kernel/path_mapping.h; every call here that takes a path
// goes through that mapping.
#pragma once

#include <cstddef>

#include "platform/types.h"

// ---- Profile files --------------------------------------------------------------------------
// WIN.INI is the profile file "win.ini" in the Windows directory. A file named without a
// directory lives in the Windows directory; file names are found without regard to case.
// Sections and keys compare without regard to case; blanks around keys and values do not
// count; lines starting with ';' are comments; values are taken as they stand (no quotes
// removed). The layout of the text is described in platform/kernel/profile_text.h (a UTF-8
// byte-order mark and CR-only line ends included).
//
// Only regular files are read, at most 1 MiB (kProfileSizeLimit): a file that exists but cannot
// be read now, or is larger, or is no regular file, reads as it read last in this process (as
// empty when it never could), so a settings file that turns unreadable while the saver runs does
// not lose the settings it held; a file missing from a directory that exists reads as empty. A parsed file is kept until it
// changes (platform/kernel/profile_files.h).
//
// A value is copied cut to size - 1 bytes and terminated; the result is its length. A missing
// file, section or key gives the default (null: the empty text), cut the same way. A null key
// asks for the list of the section's key names in file order, each NUL-terminated, the list
// ending in a second NUL; only names that fit whole are listed, and the result counts the
// bytes before the final NUL. Nothing is written when size is 0 or less.
INT GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, INT size);
INT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            INT size, LPCSTR file);
// The unsigned 16-bit reading (modulo 65536) of the value's leading decimal digits: 0 when it
// does not begin with a digit; the default (as unsigned) when the key is missing or its value
// is empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT default_value);
// Writes key = value, creating file, section and key as needed, and changing no other line; a
// null value deletes the key, a null key deletes the section. The file is replaced whole and
// atomically (a new file beside it, flushed, renamed into place); a file the platform creates
// is owner-only (0600), an existing one keeps its permissions. FALSE, with the file untouched,
// when it exists but cannot be read, when it cannot be written, when it would grow past the
// read limit, or when the write would not read back as written: a line break in any text, a
// key that contains '=' or starts with ';' or '[', an empty key, a section that contains ']', a
// null section. errno then tells why (EINVAL for a write that would not read back, EFBIG for a
// file over the limit, else the system's own reason), for the caller to show.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// The Windows directory, without a trailing separator, in this machine's form. Returns the
// length, or the size needed when the buffer is too small (nothing copied then).
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// ---- Global memory --------------------------------------------------------------------------
// Blocks are identified by 16-bit handles. GlobalHandle takes any address inside a locked block
// (its start or an interior address) and gives the block's handle, 0 when none holds it.
// GlobalSize is the block's size in bytes, 0 for an unknown handle. Blocks never move and
// start zero-filled; GlobalAlloc gives 0 for 0 bytes, for more than 256 MiB, and when a test
// injected Fault::GlobalAlloc. Live blocks are counted as ObjectKind::GlobalBlock.
// The most GlobalAlloc gives at once: more than any picture the saver can show needs, small
// enough that a damaged size field cannot claim the machine's memory.
inline constexpr DWORD MaxGlobalBlockBytes = 256u * 1024u * 1024u;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);     // null for an unknown handle
BOOL GlobalUnlock(HGLOBAL block);    // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
HGLOBAL GlobalHandle(const void* address);
DWORD GlobalSize(HGLOBAL block);

// ---- Files ----------------------------------------------------------------------------------
// _lopen opens an existing file for reading, writing or both (the low bits of the mode); the
// share flags are accepted and not enforced. HFILE_ERROR when it cannot be opened.
HFILE _lopen(LPCSTR path, INT mode);
UINT _lread(HFILE file, void* buffer, UINT count);  // bytes read, or 0xFFFF (HFILE_ERROR) on error
HFILE _lclose(HFILE file);                           // 0 on success, HFILE_ERROR on error

// ---- Texts (8-bit ANSI) ---------------------------------------------------------------------
INT lstrlen(LPCSTR text);
INT lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR text);  // upper-cases in place, returns text

// Formatted printing of the conversions the saver uses (%s %u %d %i %x %X %c %%, with 'l',
// width, '-' and '0' flags). Never writes past `size` bytes and always terminates; returns the
// characters written, the terminator excluded.
INT wsprintfBounded(LPSTR buffer, std::size_t size, LPCSTR format, ...);

// wsprintf as the saver calls it, into a fixed character array whose size bounds the output.
template <std::size_t N, typename... Args>
INT wsprintf(char (&buffer)[N], LPCSTR format, Args... args) {
  return wsprintfBounded(buffer, N, format, args...);
}

// ---- Module resources and entries -----------------------------------------------------------
// Copies string `id` of the module's string table, cut to size - 1 characters and terminated.
// Returns the characters copied; 0 when there is no such string.
INT LoadString(HINSTANCE instance, UINT id, LPSTR buffer, INT size);

// The entry `name` of the module `module`, or null. The pen extension's module (when a test
// supplied one) exports "RegisterPenApp"; nothing else is found.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// Procedure instances: on this platform the procedure itself, or null when making one fails
// (which tests can inject). Every instance made must be freed; both are counted.
WNDPROC MakeProcInstance(WNDPROC proc, HINSTANCE instance);
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance);
HOOKPROC MakeProcInstance(HOOKPROC proc, HINSTANCE instance);
void FreeProcInstance(WNDPROC proc);
void FreeProcInstance(DLGPROC proc);
void FreeProcInstance(HOOKPROC proc);
