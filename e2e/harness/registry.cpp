// The current user's registry, where nuppel keeps its settings: values
// read and written as text.
#include "harness.h"

namespace harness {
namespace {

using nuppel::win32::unique_reg_close_key;

// A failure is reported here, so a caller that gets an empty handle just returns. With create set,
// a missing key is made instead of failing.
unique_reg_close_key open_key(const command& cmd, REGSAM access, bool create, reply& out) {
    std::wstring path = to_wide(cmd.get("key", "Software\\nuppel\\setting"));
    unique_reg_close_key key =
        create ? win32_handles::reg_create_key_ex(HKEY_CURRENT_USER, path.c_str(), access)
               : win32_handles::reg_open_key_ex(HKEY_CURRENT_USER, path.c_str(), access);
    if (!key)
        out.fail("cannot open HKCU\\" + to_utf8(path));
    return key;
}

std::string value_text(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // The size counts bytes, and the registry does not promise a terminator. The length
        // therefore comes from the size, and trailing nulls are cut afterwards: "ab" stored with
        // its terminator is 6 bytes, 3 characters, of which one is dropped.
        std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return one_line(text);
    }
    if (type == REG_DWORD && size >= 4) {
        DWORD v;
        // Copied because a byte buffer need not be aligned for a DWORD.
        memcpy(&v, data, 4);
        return "dword:" + std::to_string(v);
    }
    // Other types show only their number, so a REG_BINARY value reads "type3".
    return "type" + std::to_string(type);
}

} // namespace

void cmd_reg_get(const command& cmd, reply& out) {
    const unique_reg_close_key key = open_key(cmd, KEY_READ, false, out);
    if (!key)
        return;
    if (cmd.has("value")) {
        std::wstring name = to_wide(cmd.get("value"));
        BYTE data[2048];
        DWORD size = sizeof data - 2;
        DWORD type = 0;
        if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data, &size) ==
            ERROR_SUCCESS) {
            out.say(value_text(type, data, size));
        } else {
            out.fail("no value " + cmd.get("value"));
        }
    } else {
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            // Both sizes are in-out: the call overwrites them with the lengths it found, so they
            // are set to the full room again for each value.
            DWORD name_size = 256;
            BYTE data[2048];
            DWORD size = sizeof data - 2;
            DWORD type = 0;
            if (RegEnumValueW(key.get(), i, name, &name_size, nullptr, &type, data, &size) !=
                ERROR_SUCCESS)
                break;
            out.say(to_utf8(name) + "=" + value_text(type, data, size));
        }
    }
}

void cmd_reg_set(const command& cmd, reply& out) {
    const unique_reg_close_key key = open_key(cmd, KEY_WRITE, true, out);
    if (!key)
        return;
    std::wstring name = to_wide(cmd.get("value"));
    std::wstring data = to_wide(cmd.get("data"));
    // The size is in bytes and includes the terminator: "ab" is (2 + 1) * 2 = 6 bytes. The type is
    // REG_SZ whatever the value held before.
    LSTATUS status = RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        out.fail("RegSetValueEx failed");
}

} // namespace harness
