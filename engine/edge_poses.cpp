// The four window-edge poses: seated on the top edge, lying on it, holding
// the left edge and holding the right edge. Each call places the sprite if it
// has no place yet, composites the next frame over the background of its
// place and puts it on the screen, and advances the pose's counters. The
// background was saved from the screen at that very place and size, and
// takes in whatever the windows there painted since the last frame.
#include <algorithm>

#include "engine/mascot.h"
#include "engine/monitors.h"
#include "engine/pose_geometry.h"
#include "engine/screen_bracket.h"
#include "ports/arithmetic.h"

namespace nuppel {

namespace {

constexpr const pose_geometry& seated = poses[0];
constexpr const pose_geometry& lying = poses[1];
constexpr const pose_geometry& holding_left = poses[2];
constexpr const pose_geometry& holding_right = poses[3];

// Poses 1 and 2 show a new frame on every call.
void advance_frame(std::int16_t& frame) {
    if (++frame == 4)
        frame = 0;
}

// Poses 3 and 4 hold each picture for two calls: steps 0 and 1 show frame 0,
// steps 2 and 3 frame 1.
void advance_holding(std::int16_t& step, std::int16_t& frame) {
    ++step;
    if (step == 2)
        frame = 1;
    if (step == 4) {
        step = 0;
        frame = 0;
    }
}

// Where a sprite `size` long may start along an edge from `start` to `end`:
// at `start` or up to `range` beyond it. Over the part of the edge on the
// target's monitor (`shown_start` to `shown_end`), so that the sprite is seen
// whole, where it fits there; else over the whole edge, which the tick
// chose only if it is at least as long as the sprite.
struct stretch {
    std::int32_t start;
    std::int64_t range;
};

stretch along(std::int32_t start, std::int32_t end, std::int32_t shown_start,
              std::int32_t shown_end, std::int32_t size) {
    const std::int32_t from = std::max(start, shown_start);
    const std::int64_t to = std::int64_t{std::min(end, shown_end)} - size;
    if (from <= to)
        return {from, to - from};
    return {start, std::int64_t{end} - start - size};
}

} // namespace

void mascot::place_on_edge(const pose_geometry& p) {
    // 64 bits keep absurd rectangles from overflowing.
    const rect& target = state.target_rect;
    const rect monitor = monitor_of(services_.desk, target);
    random_source& random = services_.random;
    switch (p.edge) {
    case pose_edge::top: {
        const stretch s = along(target.left, target.right, monitor.left, monitor.right, p.w);
        state.mleft = random_offset(s.start, s.range, random.next());
        state.mtop = clamp_to_int32(std::int64_t{target.top} + p.offset);
        break;
    }
    case pose_edge::left:
    case pose_edge::right: {
        const std::int32_t edge = p.edge == pose_edge::left ? target.left : target.right;
        state.mleft = clamp_to_int32(std::int64_t{edge} + p.offset);
        const stretch s = along(target.top, target.bottom, monitor.top, monitor.bottom, p.h);
        state.mtop = random_offset(s.start, s.range, random.next());
        break;
    }
    case pose_edge::none: break;
    }
}

bool mascot::draw_edge_pose(const pose_geometry& p, surface& sheet, std::int32_t sx) {
    screen_bracket bracket(services_.gfx, state.screen_dc);
    const std::int16_t pose_before = state.pose;
    state.pose = p.number;
    mainpic_->set_size(p.w, p.h);
    pic_work_->set_size(p.w, p.h);
    if (pic_bg_->width() != p.w || pic_bg_->height() != p.h)
        pic_bg_at_.reset(); // a surface of a new size holds nothing saved
    pic_bg_->set_size(p.w, p.h);
    const bool placing = state.placed == 0;
    if (placing) {
        place_on_edge(p);
        state.placed = 1;
    }
    const rect here{state.mleft, state.mtop, clamp_to_int32(std::int64_t{state.mleft} + p.w),
                    clamp_to_int32(std::int64_t{state.mtop} + p.h)};
    if (!placing && pic_bg_at_ != here && pose_before != p.number) {
        // Entered with the sprite placed but no background saved for this
        // place and size: after the perch, when the target changed only at
        // its bottom, the sprite keeps the perch's place. The screen there
        // may still show the perch's last picture until the windows below
        // repaint it, and pic_bg holds nothing of this place; a frame drawn
        // over either would keep it for good. Nothing is drawn this time;
        // the next call of this pose, unless another pose draws first, finds
        // the place repainted and saves its background before drawing.
        return false;
    }
    if (placing || pic_bg_at_ != here) {
        grabscreen(*pic_bg_, p.w, p.h); // before anything of ours is drawn here
        pic_bg_at_ = here;
        painted_beside_ = false;
        under_sprite_ = services_.desk.windows_at(here);
    } else {
        follow_windows_under_sprite(here);
        if (heal_background(here))
            under_sprite_ = services_.desk.windows_at(here);
    }
    // The frame goes over the background in one copy to the screen: it
    // covers the last frame wholly, so no erase comes before it.
    services_.gfx.bitblt(pic_work_->dc(), 0, 0, p.w, p.h, pic_bg_->dc(), 0, 0, raster_op::srccopy);
    compositeframe(sheet, sx, p.w, p.h);
    services_.gfx.bitblt(mainpic_->dc(), 0, 0, p.w, p.h, pic_work_->dc(), 0, 0, raster_op::srccopy);
    putscreen(*mainpic_, p.w, p.h);
    drawn_.add(here);
    return true;
}

void mascot::shownuppel1() {
    if (draw_edge_pose(seated, *pic1_, seated.w * fields.frame1))
        advance_frame(fields.frame1);
}

void mascot::shownuppel2() {
    if (draw_edge_pose(lying, *pic2_, lying.w * fields.frame2))
        advance_frame(fields.frame2);
}

// Poses 3 and 4 show each picture for two calls; the second draws the same
// frame again over the same background.
void mascot::shownuppel3() {
    if (draw_edge_pose(holding_left, *pic3_, holding_left.w * fields.frame3))
        advance_holding(fields.step3, fields.frame3);
}

void mascot::shownuppel4() {
    if (draw_edge_pose(holding_right, *pic3_, holding_right.w * (fields.frame4 + 2)))
        advance_holding(fields.step4, fields.frame4);
}

} // namespace nuppel
