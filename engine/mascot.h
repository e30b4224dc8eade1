// The mascot engine: the state record, the once-a-second tick, the four
// window-edge poses and the taskbar perch, drawn through the platform's
// interfaces handed in at construction.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/drawn_places.h"
#include "engine/mascot_state.h"
#include "ports/arithmetic.h"
#include "ports/clock.h"
#include "ports/desktop.h"
#include "ports/graphics.h"
#include "ports/perch_window.h"
#include "ports/random_source.h"
#include "ports/settings_store.h"

namespace nuppel {

struct pose_geometry;

struct mascot_services {
    desktop& desk;
    graphics& gfx;
    perch_window& perch;
    settings_store& store;
    random_source& random;
    clock& clk;
};

class mascot {
public:
    // Loads the sprite sheets and makes the work surfaces.
    explicit mascot(const mascot_services& services);

    // The engine's part of start-up: seeds the generator and reads both
    // options. The tray icon comes next, then load_perch.
    void load();
    // Loads the perch window and parks it. If it cannot be made, the program
    // runs on without it: pose 5 then shows nothing.
    void load_perch();

    // One tick of the main timer.
    void tick();
    // Whether a tick is running: it processes pending events in places, and
    // a handler run there is in the middle of a draw.
    bool ticking() const { return ticking_; }
    // The last tick saw the target change and drew nothing, so that the
    // windows there repaint before the sprite is placed: a tick a moment
    // later places it.
    bool placement_waits() const { return placement_waits_; }

    // The engine's part of sending the character away: the next placement
    // starts afresh, the perch window is only hidden (neither parked nor
    // saved), the screen is wiped, and no tick draws until call_back.
    void send_away();
    void call_back();

    // The screen's size, the monitors or the work area changed
    // (WM_DISPLAYCHANGE, WM_SETTINGCHANGE with SPI_SETWORKAREA): the next
    // tick places the character afresh, as after a change of target.
    void display_changed() { display_changed_ = true; }

    // Wipes what the character drew straight onto the screen since the last
    // wipe: the saved background goes back over the sprite, and the windows
    // at each place it drew repaint there in their own time. Waits on no one.
    void repaint_all();

    void shownuppel1();
    void shownuppel2();
    void shownuppel3();
    void shownuppel4();
    void shownuppel5();
    void save5setting();
    // Under Wine a window that comes to the front later is stacked over the
    // always-on-top perch: shown and covered, the perch goes back above every
    // window at once, without the activation, instead of at the next draw.
    // A tick's own draw does the same, so nothing happens during one.
    void bring_perch_back();
    // The perch window is about to move to (left, top), by the user's drag or
    // by the program. It takes its picture along; the background at the new
    // place is taken from the screen beside it.
    void perch_moving(std::int32_t left, std::int32_t top);

    mascot_state state;
    mainform_fields fields;

    desktop& desk() { return services_.desk; }
    perch_window& perch() { return services_.perch; }
    settings_store& store() { return services_.store; }
    random_source& random() { return services_.random; }
    clock& clk() { return services_.clk; }

private:
    void place_on_edge(const pose_geometry& p);
    // False when the call drew nothing (and its counters do not move).
    bool draw_edge_pose(const pose_geometry& p, surface& sheet, std::int32_t sx);
    void grabscreen(surface& to, std::int32_t w, std::int32_t h);
    void putscreen(surface& from, std::int32_t w, std::int32_t h);
    // Where the screen no longer shows the frame last put there (mainpic), a
    // window has painted since: what it painted is the background now, and
    // goes into pic_bg. For `part` of pic_bg's place, and only its part on
    // the screen. Uses pic_work. True when a window painted there outside
    // the target's rectangle (and outside where it was before a change).
    bool heal_background(const rect& part);
    // A window that lay under the sprite at `place` and has moved since took
    // the sprite's pixels over it along (Wine moves a window's pixels as the
    // screen shows them, and nothing repaints them): the piece it carried
    // gets the window's own pixels back (put_back_carried).
    void follow_windows_under_sprite(const rect& place);
    // The pixels of pic_bg for `part` of the place they were saved from
    // back onto the screen. False when pic_bg holds nothing for the place.
    bool put_background_back(const rect& part);
    // The windows that now lie over a part of pic_bg's place and show their
    // own pixels there, not the saved background: the window in front if it
    // is another than the last target, and the target where it moved to;
    // the one in front first.
    std::vector<placed_window> windows_over_the_place();
    // Some pixel of `part` of pic_bg's place where the frame last put there
    // differs from the background still shows that frame: nothing has
    // painted over it there. Uses pic_work.
    bool frame_still_shows(const rect& part);
    // Where the screen at the piece still shows the frame last put at
    // pic_bg's place, moved as the window moved, the window carried it
    // along unpainted: there the pixels it had under the sprite, from
    // pic_bg and moved the same way, go back onto the screen, without
    // waiting on its program. Where it shows those pixels already, the
    // window has repainted them. Where it shows neither, the window painted
    // something else there, or its move has not reached the screen yet
    // (under Wine the window's own process moves its pixels, a moment after
    // its rectangle changed): the window is asked to repaint the piece,
    // which it does after its move. So it is too where pic_bg holds nothing
    // for the place the piece came from. Uses pic_work.
    void put_back_carried(const carried_piece& piece);
    // The put-back of put_back_carried; false where the piece, or a part of
    // it, shows neither the window's pixels nor the frame moved along.
    bool restore_carried(const carried_piece& piece);
    // pic_bg and mainpic hold pic_bg's place whole: the comparisons of the
    // screen there with the frame and the background can be made.
    bool surfaces_fit_the_place() const;
    // What the screen shows of `area` (the part of it on the screen) goes
    // into pic_work, `area`'s top-left at (u, v) there: where it landed (u
    // and v are pic_work's), or none when none of `area` is on the screen.
    std::optional<block_part> read_screen_back(const rect& area, std::int32_t u, std::int32_t v);
    void compositeframe(surface& sheet, std::int32_t sx, std::int32_t w, std::int32_t h);
    void perch_first_placement();
    // Moves the hidden perch window off every monitor; until the next first
    // placement it holds no place of the user's.
    void park_perch();
    // A program in full screen came to the front: the sprite is wiped and
    // the perch window hidden, once; nothing is drawn until it goes.
    void yield_to_full_screen();
    struct perch_place {
        std::int32_t left, top;
        friend bool operator==(const perch_place&, const perch_place&) = default;
    };
    // The screen at the perch's place shows the perch's picture: nothing
    // lies over the window there.
    bool shows_its_picture(perch_place at);
    // Where the grab in pic_work still shows the perch's own picture, the
    // windows below have not repainted it yet: those pixels are taken from
    // the background that picture was made over.
    void keep_background_where_unchanged();

    // Pixels are compared by their colour alone: what a copy from the screen
    // leaves in the unused top byte is the system's business.
    static constexpr std::uint32_t colour_bits = 0x00FFFFFFu;

    mascot_services services_;
    std::unique_ptr<surface> pic1_, pic2_, pic3_, pic4_;
    std::unique_ptr<surface> pic_work_, pic_bg_, mainpic_;
    bool ticking_ = false;
    bool placement_waits_ = false;
    bool away_ = false;
    // The screen rectangle whose background pic_bg holds, saved there before
    // anything of ours was drawn and healed since, and where mainpic's frame
    // was put last; none before the first placement.
    std::optional<rect> pic_bg_at_;
    // The windows that show at that place, with their rectangles as they
    // were seen there: recorded at the placement, and again whenever one
    // other than the target painted there (a window may have come under the
    // sprite). The target's own moves are changes of target.
    std::vector<placed_window> under_sprite_;
    // Since the placement something beside the target painted under the
    // sprite: a window there, or another program drawing straight onto the
    // screen, as a second copy of this one does. What was healed in may then
    // be pixels that no window shows any more (the other copy's sprite, or
    // ours as it saved and put it back), so the wipe has the windows there
    // repaint the place after the background went back.
    bool painted_beside_ = false;
    bool perch_loaded_ = false;
    // Parked by the program, not placed since: its position is the program's,
    // never one to store. Not read off the position, which may be the user's
    // on another monitor, or on a screen whose size has changed since.
    bool perch_parked_ = false;
    bool display_changed_ = false;
    bool yielding_ = false; // to a program in full screen in front
    // What lies below the perch window at its place, as far as the program
    // has seen it: the background its picture was made over. Known only
    // while the window shows that picture there.
    std::unique_ptr<surface> perch_bg_;
    std::optional<perch_place> perch_bg_at_;
    drawn_places drawn_;
};

} // namespace nuppel
