// nuppel_probe.exe PID | IMAGE
//
// What another process costs, as key=value lines: its GDI and USER objects,
// its memory and its processor time. Given an image name (nuppel.exe) it
// reports every process of that name, each block starting with pid=.
//
// Each figure is read the way Windows offers it; where Wine answers a call
// for another process with nothing, the line says so (its *_ok key is 0) and
// a second view follows that works on both:
//   gui_gdi_objects, gui_user_objects  GetGuiResources (a stub under Wine 8)
//   gdi_table_objects                  the GDI handle table the process's PEB
//                                      points to, entries in use
//   user_windows                       windows of the process: top-level,
//                                      children and message-only
// Memory comes from GetProcessMemoryInfo, processor time from
// GetProcessTimes, in milliseconds of user plus kernel time. Under Wine 8,
// for another process, PrivateUsage is 0, PagefileUsage is its anonymous
// resident memory, PeakPagefileUsage the same (no peak is kept) and the
// processor times fall well short of what /proc/PID/stat counts: the
// benchmark scripts read those from the Linux side as well.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/processes.h"
#include "platform/win32/helpers/text.h"

namespace {

using nuppel::win32::lower;
using nuppel::win32::process_entry;
using nuppel::win32::running_processes;
using nuppel::win32::to_utf8;
using nuppel::win32::win32_handles;

// One entry of the GDI handle table of a 64-bit process, as Windows and Wine
// lay it out.
#pragma pack(push, 1)
struct gdi_entry {
    std::uint64_t object;
    std::uint16_t owner_pid; // the low 16 bits of the owner's process id (Windows; 0 under Wine)
    std::uint16_t owner_count;
    std::uint8_t ext_type; // Wine: type in the low 7 bits, bit 7 set for stock objects
    std::uint8_t generation;
    std::uint8_t type; // 0 marks a free entry
    std::uint8_t flags;
    std::uint64_t user_pointer;
};
#pragma pack(pop)
static_assert(sizeof(gdi_entry) == 24, "the table's entries are 24 bytes on x64");

constexpr std::size_t gdi_max_handles = 0x10000;
// Where a 64-bit PEB keeps the table's address.
constexpr std::size_t peb_gdi_table_offset = 0xF8;

bool under_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void say(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }
void say(const char* key, unsigned long long value) { std::printf("%s=%llu\n", key, value); }

using query_process = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// The process's GDI objects counted in its handle table. Under Wine every
// process has a table of its own, with the owner field left 0; under
// Windows the table is shared by the session and the owner field tells.
bool gdi_table(HANDLE process, DWORD pid, unsigned long long& total,
               std::map<std::string, unsigned long long>& by_type) {
    auto query = reinterpret_cast<query_process>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    if (!query)
        return false;
    PROCESS_BASIC_INFORMATION basic{};
    ULONG got = 0;
    if (query(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0 ||
        !basic.PebBaseAddress)
        return false;
    std::uint64_t table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(
            process, reinterpret_cast<const char*>(basic.PebBaseAddress) + peb_gdi_table_offset,
            &table, sizeof table, &read) ||
        read != sizeof table || table == 0)
        return false;

    const bool wine = under_wine();
    static const std::map<int, const char*> names = {
        {0x01, "dc"},      {0x04, "region"}, {0x05, "surface"}, {0x06, "metafile"},
        {0x08, "palette"}, {0x09, "bitmap"}, {0x0a, "font"},    {0x10, "brush"},
        {0x30, "pen"},     {0x50, "extpen"}, {0x41, "memdc"},
    };
    std::vector<gdi_entry> chunk(4096);
    total = 0;
    bool any = false;
    for (std::size_t first = 0; first < gdi_max_handles; first += chunk.size()) {
        const auto address = reinterpret_cast<const void*>(
            static_cast<std::uintptr_t>(table + first * sizeof(gdi_entry)));
        if (!ReadProcessMemory(process, address, chunk.data(), chunk.size() * sizeof(gdi_entry),
                               &read))
            break; // the end of what is committed
        any = true;
        const std::size_t count = read / sizeof(gdi_entry);
        for (std::size_t i = 0; i < count; ++i) {
            const gdi_entry& e = chunk[i];
            if (e.type == 0)
                continue;
            if (!wine && e.owner_pid != (pid & 0xFFFF))
                continue;
            ++total;
            // Wine keeps the full type (a memory DC apart from a screen DC)
            // in ext_type; Windows only in the handle's value.
            const int type = wine ? (e.ext_type & 0x7F) : e.type;
            auto name = names.find(type);
            std::string key = name != names.end() ? name->second : "type" + std::to_string(type);
            if (wine && (e.ext_type & 0x80))
                key += "(stock)";
            ++by_type[key];
        }
        if (count < chunk.size())
            break;
    }
    return any;
}

struct window_count {
    DWORD pid;
    unsigned long long top = 0;
    unsigned long long children = 0;
    unsigned long long message_only = 0;
};

BOOL CALLBACK count_child(HWND, LPARAM param) {
    ++reinterpret_cast<window_count*>(param)->children;
    return TRUE;
}

BOOL CALLBACK count_top(HWND hwnd, LPARAM param) {
    auto* count = reinterpret_cast<window_count*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == count->pid) {
        ++count->top;
        EnumChildWindows(hwnd, count_child, param);
    }
    return TRUE;
}

window_count windows_of(DWORD pid) {
    window_count count{pid};
    EnumWindows(count_top, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not top-level windows of the desktop.
    for (HWND hwnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hwnd;
         hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid)
            ++count.message_only;
    }
    return count;
}

unsigned long long ms_of(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return v.QuadPart / 10000;
}

int report(DWORD pid, const std::wstring& image) {
    say("pid", pid);
    say("image", to_utf8(image));
    say("wine", under_wine() ? 1 : 0);
    const auto owner =
        win32_handles::open_process(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, pid);
    const HANDLE process = owner.get();
    if (!owner) {
        say("error", "OpenProcess failed: " + std::to_string(GetLastError()));
        return 1;
    }

    SetLastError(0);
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD gdi_error = GetLastError();
    SetLastError(0);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    const DWORD user_error = GetLastError();
    // A GUI process has at least a few of each; 0 with an error is a stub.
    say("gui_gdi_objects", gdi);
    say("gui_gdi_objects_ok", gdi != 0 || gdi_error == 0 ? 1 : 0);
    say("gui_user_objects", user);
    say("gui_user_objects_ok", user != 0 || user_error == 0 ? 1 : 0);

    unsigned long long table_total = 0;
    std::map<std::string, unsigned long long> by_type;
    const bool table_ok = gdi_table(process, pid, table_total, by_type);
    say("gdi_table_objects", table_total);
    say("gdi_table_objects_ok", table_ok ? 1 : 0);
    std::string types;
    for (const auto& [name, n] : by_type)
        types += (types.empty() ? "" : ",") + name + ":" + std::to_string(n);
    say("gdi_table_types", types);

    const window_count windows = windows_of(pid);
    say("user_windows", windows.top + windows.children + windows.message_only);
    say("user_windows_top", windows.top);
    say("user_windows_child", windows.children);
    say("user_windows_message", windows.message_only);

    // Under Wine 8 the call succeeds for another process and says 0.
    DWORD handles = 0;
    const bool handles_ok = GetProcessHandleCount(process, &handles) && handles != 0;
    say("kernel_handles", handles);
    say("kernel_handles_ok", handles_ok ? 1 : 0);

    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    const bool memory_ok = GetProcessMemoryInfo(
        process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    say("memory_ok", memory_ok ? 1 : 0);
    say("private_usage", memory.PrivateUsage);
    say("pagefile_usage", memory.PagefileUsage);
    say("peak_pagefile_usage", memory.PeakPagefileUsage);
    say("working_set", memory.WorkingSetSize);
    say("peak_working_set", memory.PeakWorkingSetSize);

    FILETIME created{}, ended{}, kernel{}, user_time{};
    const bool times_ok = GetProcessTimes(process, &created, &ended, &kernel, &user_time);
    say("times_ok", times_ok ? 1 : 0);
    say("cpu_user_ms", ms_of(user_time));
    say("cpu_kernel_ms", ms_of(kernel));
    say("cpu_ms", ms_of(user_time) + ms_of(kernel));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nuppel_probe PID | IMAGE\n");
        return 2;
    }
    const std::wstring target = argv[1];
    wchar_t* end = nullptr;
    const unsigned long pid = std::wcstoul(target.c_str(), &end, 0);
    int failed = 0;
    bool found = false;
    for (const process_entry& p : running_processes()) {
        const bool match = (end && *end == L'\0' && !target.empty())
                               ? p.pid == pid
                               : lower(p.image) == lower(target);
        if (!match)
            continue;
        if (found)
            std::printf("\n");
        found = true;
        failed |= report(p.pid, p.image);
    }
    if (!found) {
        std::fprintf(stderr, "nuppel_probe: no process %s\n", to_utf8(target).c_str());
        return 1;
    }
    std::fflush(stdout);
    return failed;
}
