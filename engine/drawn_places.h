// Where the character drew straight onto the screen since the last wipe: the
// only pixels of ours on the screen lie there, so the wipe repaints those
// places and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ports/types.h"

namespace nuppel {

// A piece of a place drawn on that a window took along when it moved: where
// it lies now, and how far it went.
struct carried_piece {
    rect at;
    std::int64_t dx = 0, dy = 0;
    window_handle wnd = 0; // the window that moved
    friend bool operator==(const carried_piece&, const carried_piece&) = default;
};

// The part of `place` that window `wnd` took along when its rectangle went
// from `from` to `to`: what lay over the window, shifted as the window moved
// and cut to its new rectangle. None when the window did not move or carried
// nothing of it.
std::optional<carried_piece> carried_part(const rect& place, window_handle wnd, const rect& from,
                                          const rect& to);

class drawn_places {
public:
    // Drawing at a place already recorded adds nothing.
    void add(const rect& place);
    bool contains(const rect& place) const;
    // Window `wnd`, whose rectangle went from `from` to `to`, took the
    // screen's pixels over it along, a sprite drawn there included (Wine
    // moves a window's pixels as the screen shows them): the parts of the
    // places that lay over it now lie shifted inside `to`, and are recorded
    // as pieces.
    void follow_move(window_handle wnd, const rect& from, const rect& to);
    const std::vector<rect>& places() const { return places_; }
    const std::vector<carried_piece>& carried() const { return carried_; }
    void clear() {
        places_.clear();
        carried_.clear();
    }

private:
    std::vector<rect> places_;
    std::vector<carried_piece> carried_;
};

} // namespace nuppel
