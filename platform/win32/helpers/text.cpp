/*
 * Converts between UTF-8 and UTF-16 in a worst-case buffer, then cuts it to the length written,
 * which saves a measuring call; also lower-cases names.
 */
#include "platform/win32/helpers/text.h"

#include <windows.h>

#include <climits>
#include <cwctype>

namespace nuppel::win32 {

std::wstring to_wide(std::string_view text) {
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int in = static_cast<int>(text.size());
    std::wstring out(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), in, out.data(), in);
    // The three bytes of U+20AC give n = 1; a failed call gives 0 and so an empty string.
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::string to_utf8(std::wstring_view text) {
    // One UTF-16 code unit becomes at most three bytes.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX / 3))
        return {};
    const int in = static_cast<int>(text.size());
    // A surrogate pair needs four bytes, within the six reserved here.
    std::string out(text.size() * 3, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), in, out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::wstring lower(std::wstring_view text) {
    std::wstring out(text);
    // Unit by unit, so the length stays; the mapping follows the current C locale.
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

} // namespace nuppel::win32
