#include "platform/sim/sim_shell_dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ports/arithmetic.h"
#include "shell/options_layout.h"
#include "shell/profile_layout.h"

namespace nuppel::sim {

namespace {

std::int64_t area_of(const rect& r) {
    return (std::int64_t{r.right} - r.left) * (std::int64_t{r.bottom} - r.top);
}

// How far a point lies from a rectangle, squared; 0 inside it.
std::int64_t distance2(const rect& r, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = x < r.left ? r.left - x : x >= r.right ? x - r.right + 1 : 0;
    const std::int64_t dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

// The dialogs' texts measured by a model instead of a font: a full-width
// letter as wide as the font's size in pixels, a half-width one (ASCII) half
// as wide, a line 1/8 taller than the size.
extent text_size(std::string_view utf8, int size) {
    std::int64_t width = 0;
    for (const unsigned char byte : utf8) {
        if (byte < 0x80)
            width += size / 2;
        else if (byte >= 0xC0) // the first byte of a letter beyond ASCII
            width += size;
    }
    return {clamp_to_int32(width), size + size / 8};
}

// The font's size in pixels at `dpi`: the dialog font's 12 pixels at 96 DPI,
// scaled, or a font of its own at its points.
int font_size(const font_spec& font, int dpi) {
    if (!font.face)
        return 12 * dpi / layout_dpi;
    return static_cast<int>(std::lround(font.points * dpi / 72.0));
}

} // namespace

void sim_dialog_screen::set_dpi(std::size_t monitor, int dpi) {
    if (dpis_.size() <= monitor)
        dpis_.resize(monitor + 1, layout_dpi);
    dpis_[monitor] = dpi;
}

sim_dialog_screen::monitor sim_dialog_screen::at(std::size_t index) const {
    const std::vector<rect> monitors = desk_.monitors();
    return {monitors.at(index), index < dpis_.size() ? dpis_[index] : layout_dpi};
}

sim_dialog_screen::monitor sim_dialog_screen::at_pointer() const {
    const std::vector<rect> monitors = desk_.monitors();
    std::size_t best = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        if (distance2(monitors[i], pointer_x_, pointer_y_) <
            distance2(monitors[best], pointer_x_, pointer_y_))
            best = i;
    }
    return at(best);
}

sim_dialog_screen::monitor sim_dialog_screen::of(const rect& window) const {
    const std::vector<rect> monitors = desk_.monitors();
    std::size_t best = 0;
    std::int64_t best_area = -1;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::optional<rect> part = overlap(window, monitors[i]);
        const std::int64_t a = part ? area_of(*part) : 0;
        if (a > best_area) {
            best = i;
            best_area = a;
        }
    }
    if (best_area > 0)
        return at(best);
    // On no monitor: the one nearest to its middle.
    std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
    const std::int64_t x = (std::int64_t{window.left} + window.right) / 2;
    const std::int64_t y = (std::int64_t{window.top} + window.bottom) / 2;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (distance2(monitors[i], x, y) < best_distance) {
            best = i;
            best_distance = distance2(monitors[i], x, y);
        }
    }
    return at(best);
}

extent sim_dialog_window::outer_size(extent client, int dpi) {
    const std::int32_t side = 3 * dpi / layout_dpi, top = 26 * dpi / layout_dpi;
    return {client.width + 2 * side, client.height + top + side};
}

void sim_dialog_window::fit_to_dpi(int dpi) {
    dpi_ = dpi;
    std::vector<extent> content;
    content.reserve(layout_.controls.size());
    for (const control_layout& c : layout_.controls) {
        const int size = font_size(c.font, dpi);
        extent need = text_size(c.text ? c.text : "", size);
        switch (c.kind) {
        case control_kind::check_box: need.width += size + size / 3; break; // the box and a gap
        case control_kind::push_button: need.width += size; break;          // its frame
        case control_kind::text_box: need.width += 2; break;                // its margins
        case control_kind::label: break;
        case control_kind::picture: {
            const std::optional<extent> picture = picture_size(c.picture);
            const extent shown = picture ? picture_at(*picture, dpi) : extent{};
            need = picture ? extent{shown.width + 4, shown.height + 4}
                           : extent{}; // its 2-pixel border
            break;
        }
        }
        content.push_back(need);
    }
    pixels_ = lay_out(layout_, dpi, content);
}

void sim_dialog_window::open_window() {
    const sim_dialog_screen::monitor where = screen_.at_pointer();
    fit_to_dpi(where.dpi);
    window_ = centred_on(where.area, outer_size(pixels_.client, dpi_));
}

void sim_dialog_window::on_dpi_changed(int dpi, const rect& suggested) {
    fit_to_dpi(dpi);
    const extent outer = outer_size(pixels_.client, dpi_);
    window_ = {suggested.left, suggested.top, suggested.left + outer.width,
               suggested.top + outer.height};
}

void sim_dialog_window::user_move(std::int32_t left, std::int32_t top) {
    const std::int64_t w = std::int64_t{window_.right} - window_.left;
    const std::int64_t h = std::int64_t{window_.bottom} - window_.top;
    window_ = {left, top, clamp_to_int32(left + w), clamp_to_int32(top + h)};
    const int dpi = screen_.of(window_).dpi;
    if (dpi == dpi_)
        return;
    on_dpi_changed(dpi, {left, top, clamp_to_int32(left + w * dpi / dpi_),
                         clamp_to_int32(top + h * dpi / dpi_)});
}

sim_options_view::sim_options_view(sim_dialog_screen& screen)
    : sim_dialog_window(options_layout, screen) {}

void sim_options_view::require_loaded() const {
    if (!loaded_)
        throw std::logic_error("sim_options_view: control of an unloaded dialog");
}

void sim_options_view::user_set_skip_untitled(std::int16_t value) {
    require_loaded();
    skip_untitled_ = value;
}

void sim_options_view::user_set_skip_dialogs(std::int16_t value) {
    require_loaded();
    skip_dialogs_ = value;
}

void sim_options_view::click_confirm() {
    require_loaded();
    if (!events_)
        throw std::logic_error("sim_options_view: no events connected");
    events_->on_confirm();
}

// Skips on_command1, so the handler gets no chance to store the boxes.
void sim_options_view::close_box() { unload(); }

void sim_options_view::load() {
    if (loaded_)
        return;
    loaded_ = true;
    visible_ = false;
    ++loads_;
    open_window();
    // A freshly made window shows its boxes cleared until the program sets them.
    skip_untitled_ = skip_dialogs_ = 0;
}

void sim_options_view::set_skip_untitled(std::int16_t value) {
    require_loaded();
    skip_untitled_ = value;
}

void sim_options_view::set_skip_dialogs(std::int16_t value) {
    require_loaded();
    skip_dialogs_ = value;
}

std::int16_t sim_options_view::skip_untitled() {
    require_loaded();
    return skip_untitled_;
}

std::int16_t sim_options_view::skip_dialogs() {
    require_loaded();
    return skip_dialogs_;
}

void sim_options_view::show() {
    require_loaded();
    visible_ = true;
}

void sim_options_view::unload() {
    loaded_ = false;
    visible_ = false;
}

sim_profile_view::sim_profile_view(sim_timers& timers, sim_dialog_screen& screen, graphics& gfx)
    : sim_dialog_window(profile_layout, screen), timers_(timers), gfx_(gfx) {}

std::optional<extent> sim_profile_view::picture_size(int frame) {
    if (frame < 0 || frame > 3)
        return std::nullopt;
    // Every frame has the first one's size.
    if (!portrait_size_) {
        const std::unique_ptr<surface> first = gfx_.load_picture(picture_id::portrait0);
        portrait_size_ = first ? extent{first->width(), first->height()} : extent{};
    }
    return portrait_size_;
}

void sim_profile_view::require_loaded() const {
    if (!loaded_)
        throw std::logic_error("sim_profile_view: control of an unloaded dialog");
}

void sim_profile_view::move_over_background() {
    require_loaded();
    if (!events_)
        throw std::logic_error("sim_profile_view: no events connected");
    events_->on_profile_background_mouse_move();
}

// While unloaded timer_ is -1 and names no timer, so the timers are not asked.
int sim_profile_view::timer_interval() const { return loaded_ ? timers_.interval(timer_) : 0; }

void sim_profile_view::load() {
    if (loaded_)
        return;
    loaded_ = true;
    visible_ = false;
    ++loads_;
    open_window();
    portrait_ = 0;
    tip_.clear();
    timer_ = timers_.create(500, true, [this] {
        if (events_)
            events_->on_profile_timer();
    });
}

void sim_profile_view::show() {
    require_loaded();
    visible_ = true;
}

void sim_profile_view::set_portrait(int frame) {
    require_loaded();
    // Checked before anything is stored: frame 4 throws and leaves both the portrait and the log
    // unchanged.
    if (frame < 0 || frame > 3)
        throw std::logic_error("sim_profile_view: no such portrait frame");
    portrait_ = frame;
    // Setting the frame already shown is logged as well.
    portrait_changes_.push_back({timers_.now_ms(), frame});
}

void sim_profile_view::set_portrait_tip(std::string_view text) {
    require_loaded();
    tip_ = std::string(text);
}

void sim_profile_view::set_timer_interval(int milliseconds) {
    require_loaded();
    timers_.set_interval(timer_, milliseconds);
}

void sim_profile_view::unload() {
    // A second close finds the timer gone already and must not destroy it again.
    if (!loaded_)
        return;
    timers_.destroy(timer_);
    timer_ = -1;
    loaded_ = false;
    visible_ = false;
}

} // namespace nuppel::sim
