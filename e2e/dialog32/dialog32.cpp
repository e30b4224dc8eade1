// nuppel_dialog32.exe TITLE L,T,R,B
//
// A 32-bit program's dialog box, for the end-to-end cases of the dialog
// option: a modeless dialog of the system's dialog class made from a template
// in memory, titled TITLE, at the rectangle given, in front. It runs until
// the dialog is closed. Built by the 32-bit mingw-w64 compiler and run beside
// the 64-bit nuppel.exe, it shows how a dialog of the other bitness looks
// from there: its procedure lies where a 32-bit program keeps it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: return FALSE;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    RECT r{};
    if (argc != 3 ||
        std::swscanf(argv[2], L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) {
        std::fputs("usage: nuppel_dialog32.exe TITLE L,T,R,B\n", stderr);
        return 2;
    }
    // No menu, the system's dialog class, an empty title (set below), no
    // controls.
    alignas(DWORD) WORD buffer[16] = {};
    auto* tmpl = reinterpret_cast<DLGTEMPLATE*>(buffer);
    tmpl->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    HWND dialog =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl, nullptr, dialog_proc, 0);
    if (!dialog) {
        std::fprintf(stderr, "CreateDialogIndirectParam failed: %lu\n", GetLastError());
        return 1;
    }
    SetWindowTextW(dialog, argv[1]);
    SetWindowPos(dialog, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);
    SetForegroundWindow(dialog);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
