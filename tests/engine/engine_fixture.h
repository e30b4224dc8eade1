// The real engine on the simulated desktop: a 1024 x 768 screen at 96 DPI
// with the taskbar along the bottom, synthetic sprite sheets, an in-memory
// settings store, a scripted random generator and the main timer on the
// virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/mascot.h"
#include "platform/sim/sim_engine_services.h"
#include "tests/rect_print.h"

namespace nuppel::test {

using sim::black;
using sim::framebuffer;
using sim::white;

// A sprite sheet that follows the program's colour conventions: mask black on
// the figure and white elsewhere, colour band white outside the figure. Every
// frame has a figure of its own shape and colours, some of them pure white
// and pure black, so that a test can tell which frame is on the screen and
// see that the figure's own white stays white.
struct sheet_art {
    int frames;
    std::int32_t w, h;
    std::uint32_t salt;

    bool figure(int k, std::int32_t x, std::int32_t y) const {
        // An ellipse that shrinks with the frame number, and a bar from the
        // top row to the bottom row at a column of its own.
        const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        const double rx = w / 2.0 - 2 - k, ry = h / 2.0 - 3 - 2 * k;
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0 || x == 2 + 3 * k;
    }
    std::uint32_t colour(int k, std::int32_t x, std::int32_t y) const {
        const std::uint32_t n = static_cast<std::uint32_t>(x + 2 * y + k);
        if (n % 11 == 0)
            return white;
        if (n % 11 == 5)
            return black;
        std::uint32_t z = (static_cast<std::uint32_t>(x) * 73856093u) ^
                          (static_cast<std::uint32_t>(y) * 19349663u) ^
                          (static_cast<std::uint32_t>(k + 1) * 83492791u) ^ salt;
        z = (z ^ (z >> 13)) * 0x5bd1e995u;
        return (z ^ (z >> 15)) & 0x00EFEFEFu; // never white by accident
    }
    // What frame k shows at (x, y) over a background pixel.
    std::uint32_t over(int k, std::int32_t x, std::int32_t y, std::uint32_t background) const {
        return figure(k, x, y) ? colour(k, x, y) : background;
    }
    framebuffer sheet() const {
        framebuffer fb(frames * w, 2 * h, white);
        for (int k = 0; k < frames; ++k)
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x)
                    if (figure(k, x, y)) {
                        fb.at(k * w + x, y) = colour(k, x, y);
                        fb.at(k * w + x, h + y) = black;
                    }
        return fb;
    }
};

inline const sheet_art art1{4, 62, 124, 0x1111};
inline const sheet_art art2{4, 129, 52, 0x2222};
inline const sheet_art art3{4, 46, 91, 0x3333};
inline const sheet_art art4{2, 108, 92, 0x4444};

// A background given as a function of the screen point.
using screen_painter = std::function<std::uint32_t(std::int64_t x, std::int64_t y)>;

class engine_fixture : public testing::Test, protected sim::sim_engine_services {
protected:
    static constexpr std::int32_t screen_w = 1024, screen_h = 768;
    static constexpr rect taskbar_rect{0, 728, 1024, 768};

    // With `synthetic_sheets` off, the mascot draws with the real art.
    explicit engine_fixture(bool synthetic_sheets = true)
        : sim_engine_services(screen_w, screen_h) {
        desk.set_taskbar(taskbar_rect);
        if (synthetic_sheets) {
            gfx.set_picture(picture_id::pic1, art1.sheet());
            gfx.set_picture(picture_id::pic2, art2.sheet());
            gfx.set_picture(picture_id::pic3, art3.sheet());
            gfx.set_picture(picture_id::pic4, art4.sheet());
        }
        random.set_fallback(0.5);
        surfaces_before_mascot = gfx.live_surfaces();
        // The main window hears of changes of the display settings and of the
        // work area, and hands them to the engine, as the program does.
        desk.add_display_listener([this] {
            if (m)
                m->display_changed();
        });
    }

    void SetUp() override { start(); }

    // Every draw releases the screen DC it took, and only that one.
    void TearDown() override {
        EXPECT_EQ(gfx.outstanding_screen_dcs(), 0);
        EXPECT_EQ(gfx.bad_releases(), 0);
    }

    // The program starts: the mascot is made and loaded, and the main timer
    // runs, its first tick one interval later.
    void start() {
        m = std::make_unique<mascot>(mascot_services{desk, gfx, perch, store, random, clk});
        perch.set_events(&moves);
        m->load();
        m->load_perch();
        main_timer = timers.create(1000, true, [this] { m->tick(); });
    }
    // The program ends and starts again; the store keeps what was written.
    void restart() {
        timers.destroy(main_timer);
        m.reset();
        start();
    }

    // One second: the message loop dispatches what is pending, the main
    // timer fires, and the loop dispatches what the tick left behind.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            fire_tick();
            desk.run_message_loop();
        }
    }
    // The message loop dispatches what is pending and the main timer fires;
    // what the tick left behind waits, the other programs' repaints above all.
    void fire_tick() {
        desk.run_message_loop();
        timers.advance(1000);
    }

    window_handle add_window(rect bounds, std::string title = "Editor",
                             sim::window_painter paint = sim::solid(0x00C8C8C8),
                             std::intptr_t dialog = 0) {
        return desk.add_window({bounds, std::move(title), dialog, std::move(paint)});
    }
    // A click on the window: it comes to the front and into the foreground.
    void front(window_handle wnd) { desk.activate(wnd); }
    window_handle add_front(rect bounds, std::string title = "Editor",
                            sim::window_painter paint = sim::solid(0x00C8C8C8),
                            std::intptr_t dialog = 0) {
        const window_handle w = add_window(bounds, std::move(title), std::move(paint), dialog);
        front(w);
        return w;
    }

    // What the windows show at a screen point, the perch window left out: the
    // background of every sprite.
    std::uint32_t behind(std::int64_t x, std::int64_t y) {
        return desk.window_pixel(x, y, perch.handle());
    }

    // What the windows show now, kept as it is: the background a sprite
    // placed now saved, for later draws that erase with it.
    screen_painter windows_now() {
        auto fb = std::make_shared<framebuffer>(desk.render_windows());
        return [fb](std::int64_t x, std::int64_t y) {
            return fb->at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        };
    }

    // The screen shows frame k of `art` at (x, y) over `background` (the
    // windows' pixels when not given), on every pixel of the sprite that lies
    // on the screen.
    testing::AssertionResult sprite_on_screen(std::int64_t x, std::int64_t y, const sheet_art& art,
                                              int k, const screen_painter& background = {}) {
        return block_shows(desk.screen(), x, y, x, y, art, k, background);
    }
    // A surface holds frame k composited over the screen's block at (x, y).
    testing::AssertionResult surface_shows(const framebuffer& fb, std::int64_t x, std::int64_t y,
                                           const sheet_art& art, int k,
                                           const screen_painter& background = {}) {
        return block_shows(fb, 0, 0, x, y, art, k, background);
    }

    // The screen is what the windows show, apart from one sprite block that
    // may be given: nothing else drawn on the screen is left.
    testing::AssertionResult screen_clean_except(std::optional<rect> sprite = std::nullopt) {
        const framebuffer expected = desk.render_windows();
        int bad = 0;
        testing::AssertionResult result = testing::AssertionSuccess();
        for (std::int64_t y = expected.top; y < expected.bottom(); ++y)
            for (std::int64_t x = expected.left; x < expected.right(); ++x) {
                if (sprite && x >= sprite->left && x < sprite->right && y >= sprite->top &&
                    y < sprite->bottom)
                    continue;
                if (desk.screen().at(x, y) != expected.at(x, y) && bad++ < 5)
                    result = testing::AssertionFailure()
                             << describe(x, y, desk.screen().at(x, y), expected.at(x, y));
            }
        if (bad > 5)
            result << " and " << (bad - 5) << " more";
        return bad == 0 ? testing::AssertionSuccess() : result;
    }

    // The block `area` of the screen shows what `expected` gives there.
    testing::AssertionResult area_shows(const rect& area, const screen_painter& expected) {
        int bad = 0;
        testing::AssertionResult result = testing::AssertionFailure();
        for (std::int32_t y = std::max(area.top, 0); y < std::min(area.bottom, screen_h); ++y)
            for (std::int32_t x = std::max(area.left, 0); x < std::min(area.right, screen_w); ++x)
                if (desk.screen().at(x, y) != expected(x, y) && bad++ < 5)
                    result << describe(x, y, desk.screen().at(x, y), expected(x, y));
        return bad == 0 ? testing::AssertionSuccess() : result << "(" << bad << " pixels)";
    }

    // The areas invalidated after the first `count` ones.
    std::vector<rect> invalidated_since(int count) const {
        const std::vector<rect>& all = desk.invalidated();
        return {all.begin() + std::min<std::ptrdiff_t>(count, std::ssize(all)), all.end()};
    }
    // The windows invalidated alone, with their areas, after the first `count`.
    std::vector<placed_window> windows_invalidated_since(std::size_t count) const {
        const std::vector<placed_window>& all = desk.windows_invalidated();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    static std::string describe(std::int64_t x, std::int64_t y, std::uint32_t got,
                                std::uint32_t want) {
        char text[96];
        std::snprintf(text, sizeof text, "at (%lld, %lld): 0x%06X, expected 0x%06X; ",
                      static_cast<long long>(x), static_cast<long long>(y), got, want);
        return text;
    }

    std::unique_ptr<mascot> m;
    sim::sim_timers::timer_id main_timer = 0;
    int surfaces_before_mascot = 0;

    // The program hands the perch window's moves on to the engine, as here;
    // its other events belong to the shell and are tested there.
    struct moves_to_engine final : perch_events {
        std::unique_ptr<mascot>& engine;
        explicit moves_to_engine(std::unique_ptr<mascot>& m) : engine(m) {}
        void on_perch_pressed(point) override {}
        void on_perch_mouse_move(int) override {}
        void on_perch_dragged() override {}
        void on_perch_click() override {}
        void on_perch_timer() override {}
        void on_perch_moving(std::int32_t left, std::int32_t top) override {
            if (engine)
                engine->perch_moving(left, top);
        }
        void on_perch_deferred() override {}
    } moves{m};

private:
    testing::AssertionResult block_shows(const framebuffer& fb, std::int64_t fx, std::int64_t fy,
                                         std::int64_t sx, std::int64_t sy, const sheet_art& art,
                                         int k, const screen_painter& background) {
        int bad = 0, checked = 0;
        testing::AssertionResult result = testing::AssertionFailure();
        for (std::int32_t v = 0; v < art.h; ++v)
            for (std::int32_t u = 0; u < art.w; ++u) {
                const std::int64_t px = fx + u, py = fy + v;
                if (!fb.contains(px, py) || !desk.screen().contains(sx + u, sy + v))
                    continue;
                ++checked;
                const std::uint32_t bg =
                    background ? background(sx + u, sy + v) : behind(sx + u, sy + v);
                const std::uint32_t want = art.over(k, u, v, bg);
                const std::uint32_t got =
                    fb.at(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
                if (got != want && bad++ < 5)
                    result << describe(sx + u, sy + v, got, want);
            }
        if (bad == 0 && checked > 0)
            return testing::AssertionSuccess();
        if (checked == 0)
            return testing::AssertionFailure() << "no pixel of the sprite is on the screen";
        return result << "(" << bad << " pixels differ from frame " << k << ")";
    }
};

// The character seated on a titled window in front, drawn once. With r = 0.5
// the sprite sits at mleft = 200 + floor(0.5 * (400 - 62)) = 369,
// mtop = 300 - 74 = 226, 62 x 124 pixels: columns 369 to 430, rows 226 to 349.
class seated_on_window : public engine_fixture {
public:
    static constexpr rect target_a{200, 300, 600, 700};
    static constexpr std::int32_t sprite_x = 369, sprite_y = 226;
    static constexpr rect sprite_rect{369, 226, 431, 350};

protected:
    void SetUp() override {
        engine_fixture::SetUp();
        a = add_front(target_a, "Editor", sim::noise(11));
        tick();
        ASSERT_EQ(m->state.pose, 1);
        ASSERT_EQ(m->state.mleft, sprite_x);
        ASSERT_EQ(m->state.mtop, sprite_y);
        ASSERT_TRUE(sprite_on_screen(sprite_x, sprite_y, art1, 0));
        at_placement = windows_now();
        repaints = desk.invalidate_calls();
        window_repaints = desk.windows_invalidated().size();
        rounds = desk.pending_rounds();
        draws = random.draws();
    }

    window_handle a = 0;
    // What the sprite saved when it was placed: each erase writes it back.
    screen_painter at_placement;
    // The counts after the first draw.
    int repaints = 0, rounds = 0, draws = 0;
    std::size_t window_repaints = 0;
};

} // namespace nuppel::test
