// The perch window's three handlers: drag with the left button, talk on a
// click, and the half-second position autosave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/mascot.h"
#include "ports/clock.h"
#include "ports/shell_services.h"

namespace nuppel {

// "今日はねー、3月3日、" CR LF "時刻は9時5分だよ！" for 3 March, 9:05.
std::string date_time_text(const local_time& t);

// A byte count in thousands, rounded to the nearest, ties to even. Done on
// integers: a double cannot hold every 64-bit count exactly.
std::uint64_t thousands(std::uint64_t bytes);

// floor(q * 100) with q = available / total in thousands, q taken in double
// first (so 58,000 over 200,000 gives 28, not 29). A total of zero, which no
// real machine reports, gives 0 rather than a division by zero.
std::int64_t resources_left_percent(const memory_status& status);

std::string memory_text(const memory_status& status);

// The text of talk case n (1 to 10); cases 7 to 10 ask the clock or the
// memory status at the moment of the call.
std::string talk_text(int n, clock& clk, shell_services& shell);

class perch_interaction {
public:
    perch_interaction(mascot& engine, shell_services& shell);

    // The left button went down on the perch at `at`: where a drag starts.
    void on_pressed(point at);
    // `buttons`: bit 1 left, 2 right, 4 middle. The left bit starts the
    // system's move loop, whatever else is held.
    void on_mouse_move(int buttons);
    // Each step of a drag is saved as the autosave saves (mleft/mtop and the
    // store), while the autosave runs. The main tick goes on inside the move loop and puts the
    // perch window at (mleft, mtop) on every draw; and pressed, the perch became the foreground
    // window, a new target, so a draw there places it afresh from the store. Either way a place the
    // half-second autosave saw some steps back would pull the window away from under the pointer.
    void on_dragged();
    void on_click();
    // Copies the window's position into mleft/mtop and the store, every tick
    // whether it moved or not, mleft5 first.
    void on_timer();
    // A click or a drag that comes in while a tick processes events waits for
    // the tick: the message box's or the move loop's modal loop would hold
    // the half-done draw and drop every tick until it ended. When the tick
    // is over it is posted to the perch window again, and runs when that
    // message comes back.
    void after_tick();
    void on_deferred();

private:
    enum class input { none, click, drag };
    void talk();
    void drag();
    void save_while_perched();
    // Inside a tick's event processing `what` waits for the tick to end
    // (after_tick); otherwise it runs now.
    bool waits_for_the_tick(input what);

    mascot& engine_;
    shell_services& shell_;
    bool dragging_ = false;
    std::optional<point> pressed_at_;
    input waiting_ = input::none;
    bool posted_ = false;
};

} // namespace nuppel
