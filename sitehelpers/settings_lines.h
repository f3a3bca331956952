// The lines of a settings file, as the console tools and headbench both read them: the file's
// bytes as text (a byte order mark dropped, UTF-16 turned into UTF-8, as Windows editors save
// them), the largest file read, and how a line splits into its key and value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The largest settings file that is read: nobody writes a megabyte of settings, and a huge file
// would only cost memory and time.
inline constexpr int64_t kMostSettingsBytes = int64_t{1} << 20;

// What reading a settings file came to: read, no file by that name, a file that cannot be read
// (no right to, or no regular file: a FIFO or a device is never waited on), or one larger than
// kMostSettingsBytes.
enum class SettingsRead { read, missing, unreadable, too_big };

// Reads the settings file at `path` whole into `bytes`; anything but `read` leaves them empty.
SettingsRead readSettingsBytes(const char* path, std::string& bytes);

// How a settings file's bytes hold its text: as they are (UTF-8 or a single-byte code page),
// after a UTF-8 byte order mark, or as UTF-16 after its byte order mark.
enum class SettingsEncoding { plain, utf8_bom, utf16_le, utf16_be };

// The text of a settings file's bytes, and in `encoding`, when given, how they hold it. UTF-16
// becomes UTF-8 (a unit that is no character becomes U+FFFD).
std::string settingsText(std::string_view bytes, SettingsEncoding* encoding = nullptr);

// The bytes that hold `text` (UTF-8 for the UTF-16 encodings) in `encoding`, byte order mark
// first: settingsText gives the text back.
std::string settingsBytes(std::string_view text, SettingsEncoding encoding);

// Where a line splits: at the first ":" or, without one, at the first "=" (the generator); at the
// first "=" only (the report tool, the updater and headbench).
enum class SettingsSeparator { colonOrEquals, equalsOnly };

// Splits `line` at its separator into `key` and `value`, each without the blanks and control
// characters (bytes 1 to 32) at either end; the line is trimmed so first, which drops its line
// end. False, leaving both as they were, when the line holds no separator.
bool splitSettingsLine(std::string_view line, SettingsSeparator separator, std::string_view* key,
                       std::string_view* value);
