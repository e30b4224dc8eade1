// A modeless dialog built from a dialog_layout: a top-level window with a
// fixed single border and a taskbar button, its controls in tab order,
// laid out at the DPI of the monitor it stands on, and again when it is moved
// to a monitor of another DPI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/message_pump.h"
#include "platform/win32/window.h"
#include "ports/graphics.h"
#include "shell/dialog_geometry.h"
#include "shell/dialog_layout.h"

namespace nuppel::win32 {

class layout_dialog : public window {
public:
    bool is_loaded() const { return exists(); }
    // Builds the window hidden, centred on the monitor the pointer is on;
    // nothing if it exists.
    void load_window();
    // Shows it modeless; the first show after a load puts the focus on the
    // first control of the tab order.
    void show_window();
    void unload_window() { destroy(); }

protected:
    layout_dialog(const dialog_layout& layout, const wchar_t* class_name, message_pump& pump,
                  HICON big_icon, HICON small_icon);
    ~layout_dialog() override;

    HWND control(int id) const;
    void set_tooltip(int id, std::string_view text);
    // The picture control shows another frame of the pictures.
    void set_picture_frame(int id, int frame);

    // The hooks; by default a button and the close box unload the dialog.
    virtual void on_loaded() {}
    virtual void on_button(int /*id*/) { unload_window(); }
    virtual void on_close_box() { unload_window(); }
    virtual void on_background_mouse_move() {}
    virtual void on_timer(UINT_PTR /*id*/) {}
    virtual void on_unloaded() {}
    // The picture shown for a frame, or null.
    virtual const surface* picture(int /*frame*/) const { return nullptr; }

private:
    struct control_state {
        const control_layout* layout = nullptr;
        HWND hwnd = nullptr;
        HFONT font = nullptr;  // owned by fonts_, or the stock dialog font
        HBRUSH back = nullptr; // owned by brushes_, or null for the dialog's colour
        int frame = -1;        // pictures only
        bool tooltip = false;
    };

    LRESULT handle_message(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_destroyed() override;
    void build_controls();
    // The fonts at `dpi`, then each control where the layout at that DPI
    // puts it, for the contents as they measure in those fonts.
    void fit_to_dpi(int dpi);
    // What the control's content takes at dpi_ in its font.
    extent content_of(const control_state& c) const;
    // The window's outer size for its client area at dpi_.
    SIZE window_size() const;
    const control_state* find(HWND hwnd) const;
    control_state* find_id(int id);
    LRESULT colour_control(HDC dc, HWND control);
    void draw_picture(const DRAWITEMSTRUCT& item);
    void add_tool(control_state& c, const std::wstring& text);

    const dialog_layout& layout_;
    const wchar_t* class_name_;
    message_pump& pump_;
    HICON big_icon_;
    HICON small_icon_;

    std::vector<control_state> controls_;
    std::vector<unique_font> fonts_;
    int dpi_ = layout_dpi;
    extent client_;
    std::vector<unique_brush> brushes_;
    HWND registered_ = nullptr; // with the message pump, for Tab, Enter and Space
    HWND tooltip_ = nullptr;    // owned by the dialog window: it goes with it
    HWND focus_ = nullptr;      // the control to give the focus back to on activation
    bool first_show_ = false;
};

} // namespace nuppel::win32
