// The running processes by image name, and waiting for one to end.
#include "harness.h"

#include "platform/win32/helpers/processes.h"

namespace harness {

// Both names go through lower(), so the case of the image name does not matter. No match gives an
// empty vector, which callers read as not running.
std::vector<DWORD> find_processes(const std::wstring& image) {
    std::vector<DWORD> pids;
    for (const nuppel::win32::process_entry& p : nuppel::win32::running_processes()) {
        if (lower(p.image) == lower(image))
            pids.push_back(p.pid);
    }
    return pids;
}

void cmd_pids(const command& cmd, reply& out) {
    std::vector<DWORD> pids = find_processes(to_wide(cmd.get("process", "nuppel.exe")));
    for (DWORD pid : pids)
        out.say(std::to_string(pid));
    if (pids.empty())
        out.fail("no such process");
}

// Every check takes a fresh process list, so an image that was not running to begin with counts as
// ended, and one with several instances ends with the last.
void cmd_wait_exit(const command& cmd, reply& out) {
    std::wstring image = to_wide(cmd.get("process", "nuppel.exe"));
    if (!poll(static_cast<DWORD>(cmd.get_int("timeout", 5000)),
              [&] { return find_processes(image).empty(); }))
        out.fail("the process is still running");
}

} // namespace harness
