// Owners for the Win32 handles the program acquires, each named after the call
// that releases it. They are made only by the factory functions of
// `win32_handles`, named after the call that acquires the handle, so that a
// GetDC handle can never reach DeleteDC or a select guard forget its DC.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include "ports/unique_handle.h"

namespace nuppel::win32 {

class win32_handles;

// A handle, or a record of one, that holds nothing when it is all zero (null);
// the traits below add the call that releases it.
template <typename T>
struct zero_is_empty {
    using type = T;
    static type invalid() noexcept { return {}; }
    using factory = win32_handles;
};

// GetDC(window) → ReleaseDC(window, dc): the DC remembers the window it came from.
struct window_dc {
    HWND window = nullptr;
    HDC dc = nullptr;
    friend bool operator==(const window_dc&, const window_dc&) = default;
};
struct release_dc_traits : zero_is_empty<window_dc> {
    static void close(window_dc h) noexcept { ReleaseDC(h.window, h.dc); }
};
using unique_release_dc = unique_handle<release_dc_traits>;

// CreateCompatibleDC → DeleteDC.
struct delete_dc_traits : zero_is_empty<HDC> {
    static void close(HDC h) noexcept { DeleteDC(h); }
};
using unique_delete_dc = unique_handle<delete_dc_traits>;

// Bitmaps, fonts and brushes → DeleteObject.
template <typename T>
struct delete_object_traits : zero_is_empty<T> {
    static void close(T h) noexcept { DeleteObject(h); }
};
using unique_bitmap = unique_handle<delete_object_traits<HBITMAP>>;
using unique_font = unique_handle<delete_object_traits<HFONT>>;
using unique_brush = unique_handle<delete_object_traits<HBRUSH>>;

// SelectObject → SelectObject(dc, previous): the guard keeps both.
struct selection {
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
    friend bool operator==(const selection&, const selection&) = default;
};
struct restore_selection_traits : zero_is_empty<selection> {
    static void close(selection h) noexcept { SelectObject(h.dc, h.previous); }
};
using unique_select_object = unique_handle<restore_selection_traits>;

// CreateMenu / CreatePopupMenu → DestroyMenu (a menu bar takes its popups with it).
struct destroy_menu_traits : zero_is_empty<HMENU> {
    static void close(HMENU h) noexcept { DestroyMenu(h); }
};
using unique_destroy_menu = unique_handle<destroy_menu_traits>;

// RegOpenKeyEx / RegCreateKeyEx → RegCloseKey.
struct reg_close_key_traits : zero_is_empty<HKEY> {
    static void close(HKEY h) noexcept { RegCloseKey(h); }
};
using unique_reg_close_key = unique_handle<reg_close_key_traits>;

// LoadImage without LR_SHARED → DestroyIcon.
struct destroy_icon_traits : zero_is_empty<HICON> {
    static void close(HICON h) noexcept { DestroyIcon(h); }
};
using unique_destroy_icon = unique_handle<destroy_icon_traits>;

// CreateWindowEx → DestroyWindow. A window that the system destroys first
// (a dialog closed by its close box) must give its owner up in WM_NCDESTROY.
struct destroy_window_traits : zero_is_empty<HWND> {
    static void close(HWND h) noexcept { DestroyWindow(h); }
};
using unique_destroy_window = unique_handle<destroy_window_traits>;

// SetTimer → KillTimer; the window's timers also die with the window.
struct window_timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    friend bool operator==(const window_timer&, const window_timer&) = default;
};
struct kill_timer_traits : zero_is_empty<window_timer> {
    static void close(window_timer h) noexcept { KillTimer(h.window, h.id); }
};
using unique_kill_timer = unique_handle<kill_timer_traits>;

// SetWinEventHook → UnhookWinEvent.
struct unhook_win_event_traits : zero_is_empty<HWINEVENTHOOK> {
    static void close(HWINEVENTHOOK h) noexcept { UnhookWinEvent(h); }
};
using unique_unhook_win_event = unique_handle<unhook_win_event_traits>;

// LoadLibraryEx → FreeLibrary.
struct free_library_traits : zero_is_empty<HMODULE> {
    static void close(HMODULE h) noexcept { FreeLibrary(h); }
};
using unique_free_library = unique_handle<free_library_traits>;

// BeginPaint → EndPaint: the record keeps the window and what BeginPaint
// filled in (the DC, the area to paint).
struct window_paint {
    HWND window = nullptr;
    PAINTSTRUCT ps{};
    HDC dc() const { return ps.hdc; }
    friend bool operator==(const window_paint& a, const window_paint& b) {
        return a.window == b.window && a.ps.hdc == b.ps.hdc;
    }
};
struct end_paint_traits : zero_is_empty<window_paint> {
    static void close(window_paint h) noexcept { EndPaint(h.window, &h.ps); }
};
using unique_end_paint = unique_handle<end_paint_traits>;

// Kernel objects (processes, threads, events, files, snapshots) → CloseHandle.
// Failed calls return null or INVALID_HANDLE_VALUE; the factories make both
// an empty owner.
struct close_handle_traits : zero_is_empty<HANDLE> {
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};
using unique_close_handle = unique_handle<close_handle_traits>;

// CommandLineToArgvW → LocalFree.
struct local_free_traits : zero_is_empty<LPWSTR*> {
    static void close(LPWSTR* h) noexcept { LocalFree(h); }
};
using unique_local_free_argv = unique_handle<local_free_traits>;

// The factories. Each returns an empty owner when the call fails.
class win32_handles {
public:
    static unique_release_dc get_dc(HWND window) {
        HDC dc = GetDC(window);
        return dc ? unique_release_dc(window_dc{window, dc}) : unique_release_dc();
    }

    static unique_delete_dc create_compatible_dc(HDC like) {
        return unique_delete_dc(CreateCompatibleDC(like));
    }

    // `bits` is null unless the owner holds a bitmap.
    static unique_bitmap create_dib_section(HDC dc, const BITMAPINFO& info, void** bits) {
        unique_bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
        if (!bitmap)
            *bits = nullptr;
        return bitmap;
    }

    static unique_font create_font_indirect(const LOGFONTW& font) {
        return unique_font(CreateFontIndirectW(&font));
    }

    static unique_brush create_solid_brush(COLORREF colour) {
        return unique_brush(CreateSolidBrush(colour));
    }

    // The guard puts the DC's previous object back; null on failure.
    static unique_select_object select_object(HDC dc, HGDIOBJ object) {
        HGDIOBJ previous = dc && object ? SelectObject(dc, object) : nullptr;
        if (!previous || previous == HGDI_ERROR)
            return unique_select_object();
        return unique_select_object(selection{dc, previous});
    }

    static unique_destroy_menu create_menu() { return unique_destroy_menu(CreateMenu()); }
    static unique_destroy_menu create_popup_menu() {
        return unique_destroy_menu(CreatePopupMenu());
    }

    static unique_reg_close_key reg_open_key_ex(HKEY parent, const wchar_t* subkey, REGSAM access) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(parent, subkey, 0, access, &key) != ERROR_SUCCESS)
            return unique_reg_close_key();
        return unique_reg_close_key(key);
    }

    static unique_reg_close_key reg_create_key_ex(HKEY parent, const wchar_t* subkey,
                                                  REGSAM access) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return unique_reg_close_key();
        return unique_reg_close_key(key);
    }

    // An icon resource at the given size, not shared, so it is ours to destroy.
    static unique_destroy_icon load_icon_image(HINSTANCE module, int id, int cx, int cy) {
        return unique_destroy_icon(static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
    }

    // A DLL of the system's, looked up in the system directory only (never in
    // the program's or the current directory, where anyone may put one). A
    // side-by-side assembly named in the manifest still wins, as for imports.
    static unique_free_library load_system_library(const wchar_t* name) {
        return unique_free_library(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    }

    static unique_destroy_window create_window_ex(DWORD ex_style, const wchar_t* class_name,
                                                  const wchar_t* title, DWORD style, int x, int y,
                                                  int width, int height, HWND parent,
                                                  HMENU menu_or_id, HINSTANCE module, void* param) {
        return unique_destroy_window(CreateWindowExW(ex_style, class_name, title, style, x, y,
                                                     width, height, parent, menu_or_id, module,
                                                     param));
    }

    // SetTimer with a window and an id of our choosing. To re-arm a timer,
    // reset its owner first: assigning a new owner of the same id to the old
    // one would kill the timer just set.
    static unique_kill_timer set_timer(HWND window, UINT_PTR id, UINT milliseconds) {
        if (!window || SetTimer(window, id, milliseconds, nullptr) == 0)
            return unique_kill_timer();
        return unique_kill_timer(window_timer{window, id});
    }

    // An out-of-context hook of one kind of event from every program: each
    // event is posted to this thread and calls `callback` when its messages
    // are next processed, so the program that caused it never waits on us.
    static unique_unhook_win_event set_win_event_hook(DWORD event, WINEVENTPROC callback) {
        return unique_unhook_win_event(
            SetWinEventHook(event, event, nullptr, callback, 0, 0, WINEVENT_OUTOFCONTEXT));
    }

    // A timer of the thread rather than of a window: the system picks its id.
    static unique_kill_timer set_thread_timer(UINT milliseconds, TIMERPROC callback) {
        const UINT_PTR id = SetTimer(nullptr, 0, milliseconds, callback);
        return id == 0 ? unique_kill_timer() : unique_kill_timer(window_timer{nullptr, id});
    }

    static unique_end_paint begin_paint(HWND window) {
        window_paint paint{window, {}};
        if (!BeginPaint(window, &paint.ps))
            return unique_end_paint();
        return unique_end_paint(paint);
    }

    static unique_close_handle create_toolhelp32_snapshot(DWORD flags, DWORD pid) {
        return kernel_object(CreateToolhelp32Snapshot(flags, pid));
    }

    static unique_close_handle open_process(DWORD access, DWORD pid) {
        return kernel_object(OpenProcess(access, FALSE, pid));
    }

    // An auto-reset event, not signalled.
    static unique_close_handle create_event() {
        return kernel_object(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    }

    static unique_close_handle create_thread(LPTHREAD_START_ROUTINE start, void* param) {
        return kernel_object(CreateThread(nullptr, 0, start, param, 0, nullptr));
    }

    // A file of our own, created afresh for writing.
    static unique_close_handle create_file_for_writing(const wchar_t* path) {
        return kernel_object(
            CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }

    static unique_local_free_argv command_line_to_argv(const wchar_t* line, int& argc) {
        return unique_local_free_argv(CommandLineToArgvW(line, &argc));
    }

private:
    static unique_close_handle kernel_object(HANDLE h) {
        return h == nullptr || h == INVALID_HANDLE_VALUE ? unique_close_handle()
                                                         : unique_close_handle(h);
    }
};

} // namespace nuppel::win32
