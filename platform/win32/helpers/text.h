// UTF-8, the program's own text, to and from UTF-16, the W functions' text.
#pragma once

#include <string>
#include <string_view>

namespace nuppel::win32 {

// Malformed input becomes U+FFFD; the results never hold more than the input
// allows, so no length can overflow an int on the way.
std::wstring to_wide(std::string_view text);
std::string to_utf8(std::wstring_view text);

// Lower case, letter by letter, for names Windows compares without case:
// window classes, image names.
std::wstring lower(std::wstring_view text);

} // namespace nuppel::win32
