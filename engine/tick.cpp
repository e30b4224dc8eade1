// The once-a-second tick: pick the target, test whether an excluded window
// covers the sprite, notice a change of the target's rectangle, and draw.
#include <cstdint>

#include "engine/mascot.h"

namespace nuppel {

namespace {

struct sprite_size {
    std::int64_t w, h;
};

sprite_size size_of_pose(std::int16_t pose) {
    switch (pose) {
    case 1: return {62, 124};
    case 2: return {129, 52};
    case 3:
    case 4: return {46, 91};
    case 5: return {108, 92};
    default: return {0, 0};
    }
}

// Covered when one of the column terms H1..H3 and one of the row terms
// V1..V4 hold (the twelve pairs Hi and Vj). Not a plain intersection: every
// comparison is strict, so a sprite edge lying exactly on a window edge does
// not count.
bool sprite_covered(const rect& fg, std::int64_t x, std::int64_t y, sprite_size s) {
    const std::int64_t l = fg.left, t = fg.top, r = fg.right, b = fg.bottom;
    const bool h1 = l < x && x < r;
    const bool h2 = l < x + s.w && x + s.w < r;
    const bool h3 = x < l && r < x + s.w;
    const bool v1 = t < y && y < b;
    const bool v2 = t < y && y + s.h < b;
    const bool v3 = y < t && b < y + s.h;
    const bool v4 = t < y + s.h && y + s.h < b;
    return (h1 || h2 || h3) && (v1 || v2 || v3 || v4);
}

} // namespace

void mascot::tick() {
    // Pumping events below can deliver another tick; it would only draw over
    // the half-finished one, so it is dropped.
    if (ticking_)
        return;
    ticking_ = true;
    struct reset {
        bool& flag;
        ~reset() { flag = false; }
    } reset_ticking{ticking_};

    desktop& desk = services_.desk;
    mascot_state& s = state;

    // Step 1: the candidate. Both queries run whatever the options are.
    s.target_wnd = desk.foreground_window();
    const int title_length = desk.window_text_length(s.target_wnd);
    const std::intptr_t dialog_proc = desk.dialog_procedure(s.target_wnd);
    const bool excluded =
        (s.option2 == 1 && title_length == 0) || (s.option3 == 1 && dialog_proc != 0);

    // Step 2: an excluded window leaves the character on the previous target,
    // and may lie over the sprite.
    if (!excluded) {
        s.covered = 0;
        fields.covered_ticks = 0;
    } else {
        s.target_wnd = s.last_wnd;
        rect fg{};
        desk.window_rect(desk.foreground_window(), fg);
        if (sprite_covered(fg, s.mleft, s.mtop, size_of_pose(s.pose))) {
            s.covered = 1;
            if (fields.covered_ticks < INT32_MAX)
                ++fields.covered_ticks;
        } else {
            s.covered = 0;
            fields.covered_ticks = 0;
        }
    }

    // Step 3: the target's rectangle. Its bottom is not compared.
    desk.window_rect(s.target_wnd, s.target_rect);
    const bool changed = s.target_rect.left != s.last_rect.left ||
                         s.target_rect.top != s.last_rect.top ||
                         s.target_rect.right != s.last_rect.right;
    if (changed) {
        s.placed = 0;
        s.perch_tick = 0;
        s.pose = 0;
        repaint_all();
        // Let every window repaint before the sprite grabs the screen again.
        for (int i = 0; i < 11; ++i)
            desk.process_pending_events();
    }
    s.last_rect = s.target_rect;
    s.last_wnd = s.target_wnd;

    // Step 4: the draw.
    if (s.covered == 1) {
        if (fields.covered_ticks == 1)
            repaint_all(); // wipes a sprite drawn on a window edge, once per covered run
        return;
    }
    const std::int64_t left = s.target_rect.left, top = s.target_rect.top;
    const std::int64_t right = s.target_rect.right, bottom = s.target_rect.bottom;
    const std::int64_t width = right - left, height = bottom - top;
    const std::int64_t screen_width = desk.screen_width();
    const bool not_perch = s.target_wnd != services_.perch.handle();

    if (top >= 74 && width >= 62 && not_perch) {
        save5setting();
        shownuppel1();
    } else if (top < 74 && top >= 51 && width >= 129 && not_perch) {
        save5setting();
        shownuppel2();
    } else if (left >= 39 && height >= 91 && not_perch) {
        save5setting();
        shownuppel3();
    } else if (screen_width - right >= 39 && height >= 91 && not_perch) {
        save5setting();
        shownuppel4();
    } else {
        shownuppel5();
    }
}

} // namespace nuppel
