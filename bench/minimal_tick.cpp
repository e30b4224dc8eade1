// The yardstick for what a tick on a window edge costs at the least: a hidden
// window whose timer makes the calls of nuppel.exe's steady tick on a
// window's top edge and nothing else. It reads the foreground window as the
// tick does (its title, its dialog procedure, its rectangle), takes the
// screen's DC and makes the copies of a seated draw at one place: the screen
// read back (where nuppel.exe sees what the windows painted since its last
// frame), the saved background under the frame, the two masked composites,
// the copy into the presented picture, that picture onto the screen. The
// sheet and the surfaces are nuppel.exe's own, so every copy converts the same
// pixel formats. No comparison of what was read, no repaint, no perch, no
// settings: what nuppel.exe spends beyond this program is what its own work
// could still save.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "platform/win32/helpers/handles.h"
#include "platform/win32/win32_graphics.h"
#include "platform/win32/window.h"

namespace nuppel::win32 {

namespace {

// The seated pose: its frame size, how far above the window's top edge the
// frame begins, and the sheet's four frames side by side.
constexpr std::int32_t seated_w = 62, seated_h = 124, seated_above_edge = 74, seated_frames = 4;

class minimal_tick final : public window {
public:
    bool create() {
        window_args args;
        args.class_name = L"nuppel.minimal_tick";
        args.style = WS_POPUP;
        args.ex_style = WS_EX_TOOLWINDOW;
        if (!window::create(args))
            return false;
        sheet_ = gfx_.load_picture(picture_id::pic1);
        timer_ = win32_handles::set_timer(hwnd(), 1, NUPPEL_MAIN_TIMER_MS);
        return timer_.valid();
    }

private:
    LRESULT handle_message(UINT msg, WPARAM wparam, LPARAM lparam) override {
        switch (msg) {
        case WM_TIMER: tick(); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return window::handle_message(msg, wparam, lparam);
        }
    }

    // The timer died with the window.
    void on_destroyed() override { (void)timer_.release(); }

    void tick() {
        HWND target = GetForegroundWindow();
        char title[255];
        GetWindowTextA(target, title, 255);
        GetWindowLongPtrA(target, DWLP_DLGPROC);
        RECT r{};
        GetWindowRect(target, &r);

        const dc_handle screen = gfx_.get_screen_dc();
        // Placed once, on the window in front at the first tick, over the
        // middle of its top edge.
        if (!placed_) {
            x_ = static_cast<std::int32_t>(r.left + (r.right - r.left - seated_w) / 2);
            y_ = static_cast<std::int32_t>(r.top - seated_above_edge);
            placed_ = true;
            gfx_.bitblt(bg_->dc(), 0, 0, seated_w, seated_h, screen, x_, y_, raster_op::srccopy);
        }
        const std::int32_t sx = seated_w * frame_;
        gfx_.bitblt(work_->dc(), 0, 0, seated_w, seated_h, screen, x_, y_, raster_op::srccopy);
        gfx_.bitblt(work_->dc(), 0, 0, seated_w, seated_h, bg_->dc(), 0, 0, raster_op::srccopy);
        gfx_.bitblt(work_->dc(), 0, 0, seated_w, seated_h, sheet_->dc(), sx, seated_h,
                    raster_op::srcerase);
        gfx_.bitblt(work_->dc(), 0, 0, seated_w, seated_h, sheet_->dc(), sx, 0,
                    raster_op::srcinvert);
        gfx_.bitblt(main_->dc(), 0, 0, seated_w, seated_h, work_->dc(), 0, 0, raster_op::srccopy);
        gfx_.bitblt(screen, x_, y_, seated_w, seated_h, main_->dc(), 0, 0, raster_op::srccopy);
        gfx_.release_screen_dc(screen);
        frame_ = (frame_ + 1) % seated_frames;
    }

    static std::unique_ptr<surface> sized(graphics& gfx) {
        std::unique_ptr<surface> s = gfx.create_surface();
        s->set_size(seated_w, seated_h);
        return s;
    }

    win32_graphics gfx_;
    std::unique_ptr<surface> sheet_;
    std::unique_ptr<surface> bg_ = sized(gfx_);
    std::unique_ptr<surface> work_ = sized(gfx_);
    std::unique_ptr<surface> main_ = sized(gfx_);
    unique_kill_timer timer_;
    bool placed_ = false;
    std::int32_t x_ = 0, y_ = 0, frame_ = 0;
};

} // namespace

} // namespace nuppel::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    nuppel::win32::minimal_tick program;
    if (!program.create())
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
