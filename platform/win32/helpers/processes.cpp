/*
 * Lists processes by walking a system snapshot, whose handle closes when the function returns.
 */
#include "platform/win32/helpers/processes.h"

#include "platform/win32/helpers/handles.h"

namespace nuppel::win32 {

std::vector<process_entry> running_processes() {
    std::vector<process_entry> found;
    const unique_close_handle snap =
        win32_handles::create_toolhelp32_snapshot(TH32CS_SNAPPROCESS, 0);
    if (!snap)
        return found;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the record's size.
    entry.dwSize = sizeof entry;
    // A failed first call leaves the list empty.
    for (BOOL more = Process32FirstW(snap.get(), &entry); more;
         more = Process32NextW(snap.get(), &entry))
        found.push_back({entry.th32ProcessID, entry.szExeFile});
    return found;
}

} // namespace nuppel::win32
