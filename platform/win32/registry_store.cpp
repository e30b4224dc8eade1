#include "platform/win32/registry_store.h"

#include <windows.h>

#include <string>

#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/text.h"

namespace nuppel::win32 {

namespace {

// A setting of the program is a short number; anything longer than this was
// not written by it and reads as missing.
constexpr DWORD max_value_bytes = 64 * 1024;

std::wstring key_path(std::string_view app, std::string_view section) {
    return L"Software\\" + to_wide(app) + L"\\" + to_wide(section);
}

} // namespace

std::string registry_store::read(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view default_text) {
    const unique_reg_close_key hkey = win32_handles::reg_open_key_ex(
        HKEY_CURRENT_USER, key_path(app, section).c_str(), KEY_QUERY_VALUE);
    if (!hkey)
        return std::string(default_text);
    const std::wstring name = to_wide(key);

    // The value can change between asking its size and reading it; a few
    // rounds settle that.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegQueryValueExW(hkey.get(), name.c_str(), nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS)
            break;
        if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes > max_value_bytes)
            break;
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = bytes;
        const LONG status = RegQueryValueExW(hkey.get(), name.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || got > bytes)
            break;
        // The stored string need not end in a NUL; it ends at its first one.
        buffer.resize(got / sizeof(wchar_t));
        const std::size_t end = buffer.find(L'\0');
        if (end != std::wstring::npos)
            buffer.resize(end);
        return to_utf8(buffer);
    }
    return std::string(default_text);
}

void registry_store::write(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view text) {
    const unique_reg_close_key hkey = win32_handles::reg_create_key_ex(
        HKEY_CURRENT_USER, key_path(app, section).c_str(), KEY_SET_VALUE);
    if (!hkey)
        return;
    const std::wstring name = to_wide(key);
    const std::wstring value = to_wide(text);
    const std::size_t bytes = (value.size() + 1) * sizeof(wchar_t);
    if (bytes > max_value_bytes)
        return;
    // The registry keeps what it was given once the call returns.
    RegSetValueExW(hkey.get(), name.c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(bytes));
}

} // namespace nuppel::win32
