// The floor for the frugality figures: a hidden window with a timer at the
// main tick's interval (1000 ms, 20 ms in the fast-tick build) and nothing
// else, so that what Wine or Windows itself costs can be told apart from what
// the mascot costs.
#include <windows.h>

namespace {

LRESULT CALLBACK floor_proc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wparam, lparam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = floor_proc;
    wc.hInstance = instance;
    wc.lpszClassName = L"nuppel_floor";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, instance, nullptr);
    SetTimer(wnd, 1, NUPPEL_MAIN_TIMER_MS, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
