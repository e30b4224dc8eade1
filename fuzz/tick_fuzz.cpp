// The tick and the poses with whatever rectangles windows may report: edges
// at the ends of the 32-bit range, inverted and empty windows, vanishing
// targets and stored positions of any text. Nothing may crash, overflow,
// leave a device context behind or copy from beyond the screen's edge.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/mascot.h"
#include "platform/sim/sim_engine_services.h"

namespace {

using namespace nuppel;

class input {
public:
    input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Mostly the values that sit on an edge of a rule or of the type.
    std::int32_t coordinate() {
        static constexpr std::int32_t special[] = {std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max(),
                                                   0,
                                                   -1,
                                                   38,
                                                   39,
                                                   50,
                                                   51,
                                                   73,
                                                   74,
                                                   90,
                                                   91,
                                                   128,
                                                   129,
                                                   64,
                                                   48};
        const std::uint8_t kind = byte();
        if (kind < 128)
            return special[kind % 16];
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return static_cast<std::int32_t>(v);
    }
    rect any_rect() { return {coordinate(), coordinate(), coordinate(), coordinate()}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Sheets of the right sizes with a figure in the middle of every frame; the
// real art would only slow every input down with its decoding.
struct sheet {
    picture_id id;
    sim::framebuffer pixels;
};

sheet synthetic_sheet(picture_id id, std::int32_t width, std::int32_t height) {
    sim::framebuffer pixels(width, height, 0x00FFFFFFu);
    for (std::int32_t y = height / 8; y < height / 2 - height / 8; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (x % 8 > 2) {
                pixels.at(x, y) = 0x00C06020u;
                pixels.at(x, y + height / 2) = 0;
            }
    return {id, std::move(pixels)};
}

void use_synthetic_sheets(sim::sim_graphics& gfx) {
    static const sheet sheets[] = {
        synthetic_sheet(picture_id::pic1, 248, 248), synthetic_sheet(picture_id::pic2, 516, 104),
        synthetic_sheet(picture_id::pic3, 184, 182), synthetic_sheet(picture_id::pic4, 216, 184)};
    for (const sheet& s : sheets)
        gfx.set_picture(s.id, s.pixels);
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    sim::sim_engine_services sim(64, 48);
    auto& [desk, gfx, timers, perch, store, random, clk] = sim;
    use_synthetic_sheets(gfx);
    random.set_fallback(static_cast<double>(in.byte()) / 256.0);
    {
        mascot engine({desk, gfx, perch, store, random, clk});
        engine.load();
        for (int step = 0; step < 24 && !in.empty(); ++step) {
            switch (in.byte() % 8) {
            case 0: {
                const window_handle w =
                    desk.add_window({.bounds = in.any_rect(), .title = in.byte() % 2 ? "w" : ""});
                desk.set_dialog_procedure(w, in.byte() % 3 == 0 ? 0x1234 : 0);
                desk.set_foreground(w);
                break;
            }
            case 1:
                if (desk.foreground_window() != 0)
                    desk.set_bounds(desk.foreground_window(), in.any_rect());
                break;
            case 2:
                if (desk.exists(desk.foreground_window()) &&
                    desk.foreground_window() != desk.background())
                    desk.close_window(desk.foreground_window());
                break;
            case 3: desk.set_taskbar(in.any_rect()); break;
            case 4:
                store.write("nuppel", "setting", in.byte() % 2 ? "mleft5" : "mtop5",
                            std::to_string(in.coordinate()));
                break;
            case 5:
                engine.state.option2 = static_cast<std::int16_t>(in.byte() % 3);
                engine.state.option3 = static_cast<std::int16_t>(in.byte() % 3);
                break;
            case 6: desk.set_foreground(perch.handle()); break;
            default: break;
            }
            engine.tick();
            desk.run_message_loop();
            check(gfx.outstanding_screen_dcs() == 0);
            check(gfx.off_screen_grabs() == 0); // no copy from the screen reaches past it
            check(engine.state.pose >= 0 && engine.state.pose <= 5);
            check(engine.fields.frame1 >= 0 && engine.fields.frame1 < 4);
            check(engine.fields.step3 >= 0 && engine.fields.step3 < 4);
            check(engine.state.perch_tick >= 0 && engine.state.perch_tick < 20);
        }
    }
    check(gfx.live_surfaces() == 1); // only the perch window's own picture is left
    return 0;
}
