// The three drawing operations every pose is made of. They act on the w x h
// rectangle at (mleft, mtop) of the screen and on the top-left w x h pixels
// of a surface; their results are not examined.
#include "engine/mascot.h"
#include "ports/arithmetic.h"

namespace nuppel {

// Only the part of the rectangle that lies on the screen is copied, at the
// matching place in the surface: under Wine a copy from the screen that
// reaches past its edge comes back black wherever a window lies under it, the
// part on the screen included, and every later erase would put that black
// back. The part of the surface off the screen is never shown.
void mascot::grabscreen(surface& to, std::int32_t w, std::int32_t h) {
    if (const auto part =
            part_inside(services_.desk.virtual_screen(), state.mleft, state.mtop, w, h))
        services_.gfx.bitblt(to.dc(), part->u, part->v, part->w, part->h, state.screen_dc, part->x,
                             part->y, raster_op::srccopy);
}

void mascot::putscreen(surface& from, std::int32_t w, std::int32_t h) {
    if (const auto part =
            part_inside(services_.desk.virtual_screen(), state.mleft, state.mtop, w, h))
        services_.gfx.bitblt(state.screen_dc, part->x, part->y, part->w, part->h, from.dc(),
                             part->u, part->v, raster_op::srccopy);
}

bool mascot::put_background_back(const rect& part) {
    const rect& at = *pic_bg_at_;
    if (std::int64_t{at.right} - at.left != pic_bg_->width() ||
        std::int64_t{at.bottom} - at.top != pic_bg_->height())
        return false;
    // `part` lies within `at`, so its offsets there and its size fit.
    const std::int32_t u = part.left - at.left, v = part.top - at.top;
    if (const auto on = part_inside(services_.desk.virtual_screen(), part.left, part.top,
                                    part.right - part.left, part.bottom - part.top))
        services_.gfx.bitblt(state.screen_dc, on->x, on->y, on->w, on->h, pic_bg_->dc(), u + on->u,
                             v + on->v, raster_op::srccopy);
    return true;
}

void mascot::put_back_carried(const carried_piece& piece) {
    if (!restore_carried(piece))
        services_.desk.invalidate_window(piece.wnd, piece.at);
}

bool mascot::surfaces_fit_the_place() const {
    const rect& at = *pic_bg_at_;
    const std::int32_t w = pic_bg_->width(), h = pic_bg_->height();
    return std::int64_t{at.right} - at.left == w && std::int64_t{at.bottom} - at.top == h &&
           mainpic_->width() == w && mainpic_->height() == h;
}

std::optional<block_part> mascot::read_screen_back(const rect& area, std::int32_t u,
                                                   std::int32_t v) {
    auto on = part_inside(services_.desk.virtual_screen(), area.left, area.top,
                          area.right - area.left, area.bottom - area.top);
    if (!on)
        return std::nullopt;
    on->u += u;
    on->v += v;
    pic_work_->set_size(pic_bg_->width(), pic_bg_->height());
    services_.gfx.bitblt(pic_work_->dc(), on->u, on->v, on->w, on->h, state.screen_dc, on->x, on->y,
                         raster_op::srccopy);
    return on;
}

bool mascot::restore_carried(const carried_piece& piece) {
    if (!pic_bg_at_ || !surfaces_fit_the_place())
        return false;
    const rect& at = *pic_bg_at_;
    // Where the piece lay when the frame was put there: within the place.
    const std::int64_t pw = std::int64_t{piece.at.right} - piece.at.left;
    const std::int64_t ph = std::int64_t{piece.at.bottom} - piece.at.top;
    const std::int64_t from_left = piece.at.left - piece.dx, from_top = piece.at.top - piece.dy;
    if (pw <= 0 || ph <= 0 || from_left < at.left || from_top < at.top ||
        from_left + pw > at.right || from_top + ph > at.bottom)
        return false;
    const auto on = read_screen_back(piece.at, static_cast<std::int32_t>(from_left - at.left),
                                     static_cast<std::int32_t>(from_top - at.top));
    if (!on)
        return true; // none of it is on the screen
    std::uint32_t* screen = pic_work_->bits();
    const std::uint32_t* shown = mainpic_->bits();
    const std::uint32_t* background = pic_bg_->bits();
    if (!screen || !shown || !background)
        return false;
    const std::int32_t w = pic_bg_->width();
    bool restored = false, settled = true;
    for (std::int32_t y = on->v; y < on->v + on->h; ++y)
        for (std::int32_t x = on->u; x < on->u + on->w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x);
            if (((screen[i] ^ background[i]) & colour_bits) == 0)
                continue; // the window's own pixel
            if (((screen[i] ^ shown[i]) & colour_bits) != 0) {
                settled = false;
                continue;
            }
            screen[i] = background[i];
            restored = true;
        }
    if (restored)
        services_.gfx.bitblt(state.screen_dc, on->x, on->y, on->w, on->h, pic_work_->dc(), on->u,
                             on->v, raster_op::srccopy);
    return settled;
}

bool mascot::frame_still_shows(const rect& part) {
    if (!surfaces_fit_the_place())
        return true;
    const rect& at = *pic_bg_at_;
    const auto on = read_screen_back(part, part.left - at.left, part.top - at.top);
    if (!on)
        return false;
    const std::uint32_t* screen = pic_work_->bits();
    const std::uint32_t* shown = mainpic_->bits();
    const std::uint32_t* background = pic_bg_->bits();
    if (!screen || !shown || !background)
        return true;
    const std::int32_t w = pic_bg_->width();
    for (std::int32_t y = on->v; y < on->v + on->h; ++y)
        for (std::int32_t x = on->u; x < on->u + on->w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x);
            if (((shown[i] ^ background[i]) & colour_bits) != 0 &&
                ((screen[i] ^ shown[i]) & colour_bits) == 0)
                return true;
        }
    return false;
}

bool mascot::heal_background(const rect& part) {
    if (!surfaces_fit_the_place())
        return false;
    const rect& at = *pic_bg_at_;
    const auto on = read_screen_back(part, part.left - at.left, part.top - at.top);
    if (!on)
        return false;
    const std::uint32_t* screen = pic_work_->bits();
    const std::uint32_t* shown = mainpic_->bits();
    std::uint32_t* background = pic_bg_->bits();
    if (!screen || !shown || !background)
        return false;
    // The target's rectangle, and where it was before a change: what it
    // uncovered by moving is painted by the windows below.
    const auto in = [](const rect& r, std::int64_t x, std::int64_t y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    const std::int32_t w = pic_bg_->width();
    bool beside_the_target = false;
    for (std::int32_t y = on->v; y < on->v + on->h; ++y)
        for (std::int32_t x = on->u; x < on->u + on->w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x);
            if (((screen[i] ^ shown[i]) & colour_bits) == 0)
                continue;
            background[i] = screen[i];
            const std::int64_t sx = std::int64_t{at.left} + x, sy = std::int64_t{at.top} + y;
            beside_the_target = beside_the_target ||
                                (!in(state.target_rect, sx, sy) && !in(state.last_rect, sx, sy));
        }
    painted_beside_ = painted_beside_ || beside_the_target;
    return beside_the_target;
}

// pic_work holds the background. The mask step punches the figure black and
// inverts the surround; the colour step then paints the figure and inverts the
// surround back. In the other order the background would not survive.
void mascot::compositeframe(surface& sheet, std::int32_t sx, std::int32_t w, std::int32_t h) {
    services_.gfx.bitblt(pic_work_->dc(), 0, 0, w, h, sheet.dc(), sx, h, raster_op::srcerase);
    services_.gfx.bitblt(pic_work_->dc(), 0, 0, w, h, sheet.dc(), sx, 0, raster_op::srcinvert);
}

} // namespace nuppel
