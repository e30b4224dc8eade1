#include "platform/win32/layout_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/win32/convert.h"
#include "platform/win32/dpi.h"
#include "platform/win32/helpers/handles.h"
#include "platform/win32/helpers/procedure.h"
#include "platform/win32/helpers/text.h"
#include "platform/win32/win32_desktop.h"
#include "ports/arithmetic.h"

namespace nuppel::win32 {

namespace {

COLORREF to_colorref(std::uint32_t rrggbb) {
    return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// The window class each kind of control is made of, with its styles.
struct control_class {
    control_kind kind;
    const wchar_t* name;
    DWORD style;
    DWORD ex_style;
};

constexpr control_class control_classes[] = {
    {control_kind::check_box, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {control_kind::push_button, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0},
    // SS_NOTIFY: the label takes the mouse itself, so moving over it is no
    // move over the dialog's background. One line each: a font wider than
    // the one the layout was made for clips the end of a label rather than
    // wrapping it away.
    {control_kind::label, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0},
    // Locked: the text can be selected and copied, never changed.
    {control_kind::text_box, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, 0},
    // Drawn by the dialog; WS_EX_CLIENTEDGE is the sunken 2-pixel border.
    {control_kind::picture, L"STATIC", SS_OWNERDRAW | SS_NOTIFY, WS_EX_CLIENTEDGE},
};

// Indexed by kind: each row stands at its kind's place.
constexpr bool rows_in_kind_order() {
    for (std::size_t i = 0; i < std::size(control_classes); ++i) {
        if (static_cast<std::size_t>(control_classes[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(rows_in_kind_order());

const control_class& class_of(control_kind kind) {
    return control_classes[static_cast<std::size_t>(kind)];
}

// Tab stops only at these; the first of them has the focus when the dialog opens.
bool takes_focus(const control_layout& c) {
    return c.visible && (class_of(c.kind).style & WS_TABSTOP) != 0;
}

// The common controls (the tooltips) are loaded with the first dialog, not
// imported: most runs never open one, and under Wine loading the library
// costs 1.7 MB of memory at once. The manifest's activation context makes it
// version 6. It stays loaded until the program ends.
void load_common_controls() {
    static const unique_free_library library = [] {
        unique_free_library lib = win32_handles::load_system_library(L"comctl32.dll");
        using init_fn = BOOL WINAPI(const INITCOMMONCONTROLSEX*);
        const auto init = find_procedure<init_fn>(lib.get(), "InitCommonControlsEx");
        if (init) {
            INITCOMMONCONTROLSEX controls{};
            controls.dwSize = sizeof(controls);
            controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
            init(&controls);
        }
        return lib;
    }();
}

// The font the layouts were made for, the one behind "MS Shell Dlg" (MS UI
// Gothic 9 pt on a Japanese Windows, a 12-pixel line at 96 DPI), made by the
// system at its DPI. Not the message font: on Windows 10 and 11 that is Yu
// Gothic UI, whose taller line the 12-pixel labels and text boxes would cut
// off, and users may set it larger still. A stock object: never deleted.
HFONT dialog_font() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// A fixed single border, no minimize or maximize box; the system menu brings
// the close box and the icon. WS_EX_APPWINDOW gives it a taskbar button.
DWORD dialog_style(const dialog_layout& layout) {
    return WS_OVERLAPPED | WS_CAPTION | (layout.close_box ? WS_SYSMENU : 0);
}
constexpr DWORD dialog_ex_style = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// Where the user works: the monitor the pointer is on, as the tray menu that
// opens a dialog pops up at the pointer; the nearest one when it is on none.
HMONITOR monitor_at_pointer() {
    POINT at{0, 0};
    GetCursorPos(&at);
    return MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST);
}

rect monitor_area(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetMonitorInfoW(monitor, &info);
    return to_rect(info.rcMonitor);
}

// The width and height of the text in the font the DC holds.
extent text_extent(HDC dc, const std::wstring& text) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return {r.right - r.left, r.bottom - r.top};
}

// The font a control asks for at `dpi`; a font made for it goes to `made`.
// The system made its dialog font at its own DPI (`system_dpi`): on a monitor
// of another DPI the control takes a copy scaled to it.
HFONT font_for(const font_spec& wanted, int dpi, int system_dpi, std::vector<unique_font>& made) {
    LOGFONTW lf{};
    if (!wanted.face) {
        if (dpi == system_dpi || GetObjectW(dialog_font(), sizeof(lf), &lf) == 0)
            return dialog_font();
        lf.lfHeight = MulDiv(lf.lfHeight, dpi, system_dpi);
    } else {
        lf.lfHeight = -clamp_to_int32(std::llround(wanted.points * dpi / 72.0));
        lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(wanted.charset);
        const std::wstring face = to_wide(wanted.face);
        std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                    lf.lfFaceName);
    }
    unique_font font = win32_handles::create_font_indirect(lf);
    if (!font)
        return dialog_font();
    made.push_back(std::move(font));
    return made.back().get();
}

} // namespace

layout_dialog::layout_dialog(const dialog_layout& layout, const wchar_t* class_name,
                             message_pump& pump, HICON big_icon, HICON small_icon)
    : layout_(layout), class_name_(class_name), pump_(pump), big_icon_(big_icon),
      small_icon_(small_icon) {}

// Destroyed while this object is whole, so on_destroyed can still clean up.
layout_dialog::~layout_dialog() { destroy(); }

void layout_dialog::load_window() {
    if (exists())
        return;
    load_common_controls();
    const HMONITOR monitor = monitor_at_pointer();
    const rect area = monitor_area(monitor);
    const int dpi = monitor_dpi(monitor);
    const DWORD style = dialog_style(layout_);
    // Made on that monitor, so that the window has its DPI, at the size the
    // layout's twips give there; its controls then measure their contents
    // and it takes its final size and place, all before it is shown.
    const SIZE first =
        outer_size(style, dialog_ex_style, twips_to_pixels(layout_.client_width, dpi),
                   twips_to_pixels(layout_.client_height, dpi), dpi);
    const rect first_place = centred_on(area, {first.cx, first.cy});

    const std::wstring title = to_wide(layout_.caption);
    window_args args;
    args.class_name = class_name_;
    args.title = title.c_str();
    args.style = style;
    args.ex_style = dialog_ex_style;
    args.x = first_place.left;
    args.y = first_place.top;
    args.width = first.cx;
    args.height = first.cy;
    args.big_icon = big_icon_;
    args.small_icon = small_icon_;
    args.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!create(args))
        return;
    registered_ = hwnd();
    pump_.add_dialog(registered_);
    build_controls();
    fit_to_dpi(dpi);
    const SIZE outer = window_size();
    const rect place = centred_on(area, {outer.cx, outer.cy});
    SetWindowPos(hwnd(), nullptr, place.left, place.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    first_show_ = true;
    on_loaded();
}

void layout_dialog::show_window() {
    if (!exists())
        return;
    const bool first = first_show_;
    first_show_ = false;
    if (IsWindowVisible(hwnd()))
        BringWindowToTop(hwnd());
    else
        ShowWindow(hwnd(), SW_SHOW);
    if (first) {
        focus_ = nullptr;
        for (const control_state& c : controls_) {
            if (takes_focus(*c.layout)) {
                focus_ = c.hwnd;
                break;
            }
        }
        if (focus_)
            SetFocus(focus_);
    }
}

HWND layout_dialog::control(int id) const {
    for (const control_state& c : controls_) {
        if (c.layout->id == id)
            return c.hwnd;
    }
    return nullptr;
}

layout_dialog::control_state* layout_dialog::find_id(int id) {
    for (control_state& c : controls_) {
        if (c.layout->id == id)
            return &c;
    }
    return nullptr;
}

const layout_dialog::control_state* layout_dialog::find(HWND hwnd) const {
    for (const control_state& c : controls_) {
        if (c.hwnd == hwnd)
            return &c;
    }
    return nullptr;
}

void layout_dialog::build_controls() {
    // Owned by the dialog window, so it goes with it.
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr, module_instance(), nullptr);

    controls_.reserve(layout_.controls.size());
    // Created in tab order: the z-order of the children is the order Tab walks.
    // Their places and fonts come with fit_to_dpi.
    for (const control_layout& c : layout_.controls) {
        const control_class& cls = class_of(c.kind);
        const DWORD style = WS_CHILD | (c.visible ? WS_VISIBLE : 0) | cls.style;
        const std::wstring text = to_wide(c.text ? c.text : "");
        // Children are destroyed with the dialog window, which owns them.
        HWND child = CreateWindowExW(cls.ex_style, cls.name, text.c_str(), style, 0, 0, 0, 0,
                                     hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                     module_instance(), nullptr);
        if (!child)
            continue;

        control_state state;
        state.layout = &c;
        state.hwnd = child;
        state.frame = c.picture;
        if (c.back_colour != no_colour) {
            unique_brush brush = win32_handles::create_solid_brush(to_colorref(c.back_colour));
            state.back = brush.get();
            if (brush)
                brushes_.push_back(std::move(brush));
        }
        controls_.push_back(state);
        if (c.tooltip)
            add_tool(controls_.back(), to_wide(c.tooltip));
    }
}

void layout_dialog::fit_to_dpi(int dpi) {
    dpi_ = dpi;
    // The new fonts are in the controls before the old ones are deleted.
    const int system_dpi = screen_dpi();
    std::vector<unique_font> fonts;
    for (control_state& c : controls_) {
        c.font = font_for(c.layout->font, dpi, system_dpi, fonts);
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.font), FALSE);
    }
    fonts_ = std::move(fonts);

    const auto index = [&](const control_state& c) {
        return static_cast<std::size_t>(c.layout - layout_.controls.data());
    };
    std::vector<extent> content(layout_.controls.size());
    for (const control_state& c : controls_)
        content[index(c)] = content_of(c);
    const dialog_pixels pixels = lay_out(layout_, dpi, content);
    client_ = pixels.client;
    for (const control_state& c : controls_) {
        const rect& r = pixels.controls[index(c)];
        SetWindowPos(c.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

extent layout_dialog::content_of(const control_state& c) const {
    const control_layout& layout = *c.layout;
    if (layout.kind == control_kind::picture) {
        // The picture as large as the layout around it, in its border.
        const surface* p = picture(layout.picture);
        if (!p)
            return {};
        const extent shown = picture_at({p->width(), p->height()}, dpi_);
        const SIZE outer =
            outer_size(WS_CHILD, class_of(layout.kind).ex_style, shown.width, shown.height, dpi_);
        return {outer.cx, outer.cy};
    }
    if (layout.kind == control_kind::check_box || layout.kind == control_kind::push_button) {
        // The button's own measure: its text and, for a check box, the box.
        SIZE ideal{0, 0};
        if (!SendMessageW(c.hwnd, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)))
            return {};
        return {ideal.cx, ideal.cy};
    }
    extent need;
    const unique_release_dc dc = win32_handles::get_dc(c.hwnd);
    if (dc) {
        const unique_select_object font = win32_handles::select_object(dc.get().dc, c.font);
        need = text_extent(dc.get().dc, to_wide(layout.text ? layout.text : ""));
    }
    if (layout.kind == control_kind::text_box) {
        // The text box shows its text between its margins.
        const DWORD margins = static_cast<DWORD>(SendMessageW(c.hwnd, EM_GETMARGINS, 0, 0));
        need.width += LOWORD(margins) + HIWORD(margins);
    }
    return need;
}

SIZE layout_dialog::window_size() const {
    return outer_size(dialog_style(layout_), dialog_ex_style, client_.width, client_.height, dpi_);
}

void layout_dialog::add_tool(control_state& c, const std::wstring& text) {
    if (!tooltip_)
        return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tooltip watches the control's own mouse messages.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwnd();
    info.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    c.tooltip = SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void layout_dialog::set_tooltip(int id, std::string_view text) {
    control_state* c = find_id(id);
    if (!c)
        return;
    const std::wstring wide = to_wide(text);
    if (!c->tooltip) {
        add_tool(*c, wide);
        return;
    }
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = hwnd();
    info.uId = reinterpret_cast<UINT_PTR>(c->hwnd);
    info.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void layout_dialog::set_picture_frame(int id, int frame) {
    control_state* c = find_id(id);
    if (!c || c->frame == frame)
        return;
    c->frame = frame;
    InvalidateRect(c->hwnd, nullptr, FALSE);
}

LRESULT layout_dialog::colour_control(HDC dc, HWND child) {
    const control_state* c = find(child);
    const std::uint32_t text = c ? c->layout->text_colour : no_colour;
    SetTextColor(dc, text != no_colour ? to_colorref(text) : GetSysColor(COLOR_BTNTEXT));
    if (c && c->back) {
        SetBkColor(dc, to_colorref(c->layout->back_colour));
        return reinterpret_cast<LRESULT>(c->back);
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void layout_dialog::draw_picture(const DRAWITEMSTRUCT& item) {
    const control_state* c = find(item.hwndItem);
    const surface* p = c ? picture(c->frame) : nullptr;
    const RECT& area = item.rcItem;
    // As large as the layout around it: at another DPI than the pictures'
    // own, stretched.
    const extent shown = p ? picture_at({p->width(), p->height()}, dpi_) : extent{};
    // The picture straight over the last one, the dialog's colour only beside
    // it: filled first and then covered, the portrait would show blank for a
    // moment on every blink.
    const picture_paint plan = plan_picture_paint(area.right - area.left, area.bottom - area.top,
                                                  shown.width, shown.height);
    if (p && shown == extent{p->width(), p->height()}) {
        BitBlt(item.hDC, area.left, area.top, plan.picture.right, plan.picture.bottom,
               to_HDC(p->dc()), 0, 0, SRCCOPY);
    } else if (p) {
        // Clipped to the control by its DC, as the plan's picture would be.
        SetStretchBltMode(item.hDC, HALFTONE);
        SetBrushOrgEx(item.hDC, 0, 0, nullptr);
        StretchBlt(item.hDC, area.left, area.top, shown.width, shown.height, to_HDC(p->dc()), 0, 0,
                   p->width(), p->height(), SRCCOPY);
    }
    for (const rect& strip : plan.background) {
        RECT r = to_RECT(strip);
        OffsetRect(&r, area.left, area.top);
        FillRect(item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
}

LRESULT layout_dialog::handle_message(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_COMMAND: {
        // Only a real button's click: the IDOK and IDCANCEL that Enter and
        // Escape make come without a control, so Escape does nothing.
        const HWND from = reinterpret_cast<HWND>(lparam);
        const control_state* c = from ? find(from) : nullptr;
        if (c && HIWORD(wparam) == BN_CLICKED && c->layout->kind == control_kind::push_button)
            on_button(c->layout->id);
        return 0;
    }
    case DM_GETDEFID: {
        // Enter presses the button that has the focus, as in a dialog; there
        // is no default button otherwise.
        const control_state* c = find(GetFocus());
        if (c && c->layout->kind == control_kind::push_button)
            return MAKELRESULT(c->layout->id, DC_HASDEFID);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        return colour_control(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_DRAWITEM: draw_picture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)); return TRUE;
    case WM_MOUSEMOVE:
        // The dialog's own client area: every control takes its own moves.
        on_background_mouse_move();
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI: the fonts and the layout at
        // that DPI, at the place the system suggests (during a drag, the one
        // that keeps the window under the pointer).
        const RECT suggested = *reinterpret_cast<const RECT*>(lparam);
        fit_to_dpi(LOWORD(wparam));
        const SIZE outer = window_size();
        SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    }
    case WM_TIMER: on_timer(wparam); return 0;
    case WM_CLOSE: on_close_box(); return 0;
    case WM_ACTIVATE:
        // Keep the focused control across deactivation, as a dialog does.
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd(), focus))
                focus_ = focus;
        } else if (focus_ && IsWindow(focus_)) {
            SetFocus(focus_);
            return 0;
        }
        break;
    default: break;
    }
    return window::handle_message(msg, wparam, lparam);
}

void layout_dialog::on_destroyed() {
    pump_.remove_dialog(registered_);
    registered_ = nullptr;
    controls_.clear();
    brushes_.clear();
    fonts_.clear();
    tooltip_ = nullptr;
    focus_ = nullptr;
    first_show_ = false;
    on_unloaded();
}

} // namespace nuppel::win32
