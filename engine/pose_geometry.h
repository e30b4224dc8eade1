// Each pose's geometry in one table: the sprite's size, where it sits against
// the target window's edge, and the room that edge must leave for it. The
// tick picks a pose from it, the poses place and draw the sprite by it, the
// perch sizes its window by it, and the covered test measures the sprite by it.
#pragma once

#include <array>
#include <cstdint>

#include "ports/types.h"

namespace nuppel {

// The target's edge a pose holds on to; the perch holds on to none.
enum class pose_edge { top, left, right, none };

struct pose_geometry {
    std::int16_t number; // 1 to 5, as in mascot_state::pose
    std::int32_t w, h;   // the sprite (or the perch window) in pixels
    pose_edge edge;
    // The sprite's top (on the top edge) or left (on a side edge) is the
    // edge's coordinate plus this; the other coordinate is drawn at random
    // along the edge.
    std::int32_t offset;
    // The screen pixels the pose needs beyond the edge: above a top edge,
    // left of a left edge, right of a right edge.
    std::int32_t room;
};

inline constexpr std::array<pose_geometry, 5> poses{{
    {1, 62, 124, pose_edge::top, -74, 74}, // seated, legs over the window
    {2, 129, 52, pose_edge::top, -51, 51}, // lying, near the top of the screen
    {3, 46, 91, pose_edge::left, -39, 39}, // holding the left edge from outside
    {4, 46, 91, pose_edge::right, -8, 39}, // holding the right edge from outside
    {5, 108, 92, pose_edge::none, 0, 0},   // on the taskbar, in the perch window
}};

inline constexpr const pose_geometry& perch_pose = poses[4];

// The geometry of pose 1 to 5; null for 0, before the first draw on a target.
inline const pose_geometry* geometry_of(std::int16_t pose) {
    return pose >= 1 && pose <= 5 ? &poses[static_cast<std::size_t>(pose - 1)] : nullptr;
}

// An edge pose fits a target when the edge is at least as long as the sprite
// along it and the target's monitor leaves the pose its room beyond the edge:
// above a top edge, left of a left edge, right of a right edge. On the
// primary monitor, at (0, 0), the room above and left is measured from 0 and
// the room right from the screen's width.
inline bool fits(const pose_geometry& p, const rect& target, const rect& monitor) {
    const std::int64_t left = target.left, top = target.top;
    const std::int64_t right = target.right, bottom = target.bottom;
    switch (p.edge) {
    case pose_edge::top: return top - monitor.top >= p.room && right - left >= p.w;
    case pose_edge::left: return left - monitor.left >= p.room && bottom - top >= p.h;
    case pose_edge::right:
        return std::int64_t{monitor.right} - right >= p.room && bottom - top >= p.h;
    case pose_edge::none: return false;
    }
    return false;
}

// The first of poses 1 to 4 that fits the target on its monitor, in that
// order; null when none does and the character goes to the perch.
inline const pose_geometry* first_fitting_edge_pose(const rect& target, const rect& monitor) {
    for (const pose_geometry& p : poses) {
        if (fits(p, target, monitor))
            return &p;
    }
    return nullptr;
}

} // namespace nuppel
