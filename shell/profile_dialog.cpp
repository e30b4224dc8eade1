#include "shell/profile_dialog.h"

#include "shell/profile_tips.h"
#include "shell/random_case.h"

namespace nuppel {

std::string randomtip_text(int k) {
    const profile_tip& tip = profile_tips.at(static_cast<std::size_t>(k - 1));
    std::string text;
    if (tip.lesson)
        text += lesson_prefix;
    text += tip.text;
    return text;
}

profile_dialog::profile_dialog(random_source& random, profile_view& view)
    : random_(random), view_(view) {}

void profile_dialog::open() {
    if (!view_.loaded()) {
        view_.load();
        randomtip();
    }
    view_.show();
}

void profile_dialog::randomtip() {
    view_.set_portrait_tip(randomtip_text(random_case(random_.next())));
}

void profile_dialog::blink() {
    // Nine waits of 500 ms, then the eyes half close for 100 ms, close for
    // 200 ms and half close for 50 ms: one blink every 4.85 s.
    switch (blink_step_) {
    case 4:
        view_.set_portrait(2);
        view_.set_timer_interval(100);
        break;
    case 5:
        view_.set_portrait(3);
        view_.set_timer_interval(200);
        break;
    case 6:
        view_.set_portrait(2);
        view_.set_timer_interval(50);
        break;
    case 7:
        view_.set_portrait(1);
        view_.set_timer_interval(500);
        break;
    default: break;
    }
    blink_step_ = static_cast<std::int16_t>((blink_step_ + 1) % 12);
}

} // namespace nuppel
