/*
 * Both directions go through std::u8string, whose character type tells std::filesystem that the
 * bytes are UTF-8 whatever the platform's narrow encoding is.
 */
#include "sitehelpers/library_path.h"

#include <string>

#include "runtime/platform.h"

std::filesystem::path libraryPath(const text& name) {
  const std::string characters = platform::system_text(name.view());
  return std::filesystem::path(std::u8string(characters.begin(), characters.end()));
}

text genericName(const std::filesystem::path& path) {
  const std::u8string name = path.generic_u8string();
  return text(std::string(name.begin(), name.end()));
}
