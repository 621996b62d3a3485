#pragma once

#include <string>
#include <string_view>

namespace velmotra {

// The Windows Cyrillic code page of the trace logs and car files. Characters it lacks become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);
bool IsValidUtf8(std::string_view text);

} // namespace velmotra
