// The processes running on the machine, as the test programs look for them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nuppel::win32 {

struct process_entry {
    DWORD pid = 0;
    std::wstring image; // the executable's file name, e.g. nuppel.exe
};

// Every process of a snapshot taken now; none when no snapshot can be taken.
std::vector<process_entry> running_processes();

} // namespace nuppel::win32
