// Calls newer than the oldest Windows the program runs on, looked up at run
// time in a DLL of the system's: null where the system has no such call.
#pragma once

#include <windows.h>

namespace nuppel::win32 {

template <typename Function>
Function* find_procedure(HMODULE library, const char* name) {
    // Through a function type of no arguments, which any other converts to
    // and from without a warning.
    return library ? reinterpret_cast<Function*>(
                         reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                   : nullptr;
}

} // namespace nuppel::win32
