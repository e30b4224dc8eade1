// Surfaces, the screen's device context and BitBlt on the simulated screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/sim/framebuffer.h"
#include "ports/graphics.h"

namespace nuppel::sim {

class sim_graphics;

// A memory bitmap selected into a DC of its own.
class sim_surface final : public surface {
public:
    ~sim_surface() override;
    sim_surface(const sim_surface&) = delete;
    sim_surface& operator=(const sim_surface&) = delete;

    // A new size starts over with every pixel `sim_graphics::fresh_colour`,
    // so a read of pixels nobody wrote shows up; the same size keeps them.
    void set_size(std::int32_t width, std::int32_t height) override;
    std::int32_t width() const override { return pixels_.width; }
    std::int32_t height() const override { return pixels_.height; }
    dc_handle dc() const override { return dc_; }
    std::uint32_t* bits() override {
        return pixels_.pixels.empty() ? nullptr : pixels_.pixels.data();
    }

    framebuffer& pixels() { return pixels_; }
    const framebuffer& pixels() const { return pixels_; }

private:
    friend class sim_graphics;
    sim_surface(sim_graphics& owner, dc_handle dc) : owner_(owner), dc_(dc) {}

    sim_graphics& owner_;
    dc_handle dc_;
    framebuffer pixels_;
};

// Every surface must be gone before the sim_graphics that made it.
class sim_graphics final : public graphics {
public:
    // Never written pixels of a resized surface: magenta, a colour no
    // picture or window of the tests uses.
    static constexpr std::uint32_t fresh_colour = 0x00FF00FFu;

    // `screen` is the desktop's framebuffer; pictures without an override are
    // decoded from `assets_dir`/<name>.gif.
    explicit sim_graphics(framebuffer& screen, std::string assets_dir = NUPPEL_SIM_ASSETS_DIR);
    ~sim_graphics() override;

    // graphics
    dc_handle get_screen_dc() override;
    void release_screen_dc(dc_handle dc) override;
    void bitblt(dc_handle dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                dc_handle src, std::int32_t sx, std::int32_t sy, raster_op op) override;
    std::unique_ptr<surface> create_surface() override;
    std::unique_ptr<surface> load_picture(picture_id id) override;

    // create_surface with the simulated type, for the sim's own windows.
    std::unique_ptr<sim_surface> create_sim_surface();

    // A picture of the tests' own instead of the file in assets/.
    void set_picture(picture_id id, framebuffer pixels);
    // Another program acts at this very moment: `act` runs once, just before
    // the program's next copy onto the screen, after whatever it read there.
    void before_next_screen_write(std::function<void()> act) { before_write_ = std::move(act); }
    // The file name a picture is loaded from, without the directory.
    static std::string file_name(picture_id id);

    // Counters for tests.
    int screen_dc_gets() const { return screen_dc_gets_; }
    int outstanding_screen_dcs() const { return static_cast<int>(screen_dcs_.size()); }
    // ReleaseDC of a handle that is not an outstanding screen DC.
    int bad_releases() const { return bad_releases_; }
    int bitblt_calls() const { return bitblt_calls_; }
    // bitblt calls naming a DC that is neither a live surface nor an
    // outstanding screen DC; they change nothing.
    int unknown_dc_blits() const { return unknown_dc_blits_; }
    // bitblt calls from a screen DC whose source rectangle reaches past the
    // screen's edge; each turned its whole destination block black.
    int off_screen_grabs() const { return off_screen_grabs_; }
    int surfaces_created() const { return surfaces_created_; }
    int live_surfaces() const { return static_cast<int>(surfaces_.size()); }
    // Pictures whose file could not be read or decoded (they come out 0 x 0).
    int picture_failures() const { return picture_failures_; }
    // The pixels behind a DC, or null.
    framebuffer* pixels_of(dc_handle dc);

private:
    friend class sim_surface;
    void forget(dc_handle dc) { surfaces_.erase(dc); }

    framebuffer& screen_;
    std::string assets_dir_;
    std::map<dc_handle, sim_surface*> surfaces_;
    std::set<dc_handle> screen_dcs_;
    std::array<std::optional<framebuffer>, 8> pictures_;
    std::function<void()> before_write_;
    dc_handle next_dc_ = 0xDC000010u;
    int screen_dc_gets_ = 0;
    int bad_releases_ = 0;
    int bitblt_calls_ = 0;
    int unknown_dc_blits_ = 0;
    int off_screen_grabs_ = 0;
    int surfaces_created_ = 0;
    int picture_failures_ = 0;
};

} // namespace nuppel::sim
