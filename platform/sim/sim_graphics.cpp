/*
 * Stands in for GDI on the simulated screen: it hands out DC handles, copies pixel blocks between
 * the framebuffers behind them and loads pictures into surfaces. Screen DCs and surfaces take
 * their handles from one counter, and bitblt turns both kinds back into a framebuffer through
 * pixels_of. Surfaces belong to the caller; the graphics object keeps bare pointers to them, which
 * a surface's destructor takes out again. Unknown handles and undecodable pictures are counted for
 * the tests rather than reported to the caller.
 */
#include "platform/sim/sim_graphics.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/picture/picture_decode.h"
#include "platform/sim/blit.h"

namespace nuppel::sim {

// Without this, surfaces_ would keep a dangling pointer that pixels_of could follow.
sim_surface::~sim_surface() { owner_.forget(dc_); }

void sim_surface::set_size(std::int32_t width, std::int32_t height) {
    const std::int32_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    if (w != pixels_.width || h != pixels_.height)
        pixels_.reset(w, h, sim_graphics::fresh_colour);
}

sim_graphics::sim_graphics(framebuffer& screen, std::string assets_dir)
    : screen_(screen), assets_dir_(std::move(assets_dir)) {}

sim_graphics::~sim_graphics() = default;

dc_handle sim_graphics::get_screen_dc() {
    // Every GetDC gives a handle of its own, so a release of the wrong one shows.
    const dc_handle dc = next_dc_;
    // create_sim_surface steps the same counter, so a screen DC and a surface do not share a
    // handle.
    next_dc_ += 0x10;
    screen_dcs_.insert(dc);
    ++screen_dc_gets_;
    return dc;
}

void sim_graphics::release_screen_dc(dc_handle dc) {
    if (screen_dcs_.erase(dc) == 0)
        ++bad_releases_;
}

framebuffer* sim_graphics::pixels_of(dc_handle dc) {
    if (screen_dcs_.count(dc) != 0)
        return &screen_;
    auto it = surfaces_.find(dc);
    return it == surfaces_.end() ? nullptr : &it->second->pixels();
}

void sim_graphics::bitblt(dc_handle dst, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h, dc_handle src, std::int32_t sx, std::int32_t sy,
                          raster_op op) {
    ++bitblt_calls_;
    framebuffer* to = pixels_of(dst);
    framebuffer* from = pixels_of(src);
    if (to == nullptr || from == nullptr) {
        ++unknown_dc_blits_;
        return;
    }
    // The hook is emptied before it runs, so it may set its own successor without losing it. A
    // blit with an unknown DC has returned above and does not use it up.
    if (to == &screen_ && before_write_)
        std::exchange(before_write_, {})();
    // The screen's grid spans the virtual screen, every monitor.
    const bool source_inside_screen = sx >= screen_.left && sy >= screen_.top &&
                                      std::int64_t{sx} + w <= screen_.right() &&
                                      std::int64_t{sy} + h <= screen_.bottom();
    // On a screen from 0 to 800, sx 790 with w 20 ends at 810, so the whole block turns black, not
    // just its last 10 columns.
    if (from == &screen_ && w > 0 && h > 0 && !source_inside_screen) {
        // As under Wine: the block comes back black, its on-screen part too.
        ++off_screen_grabs_;
        blit_black(*to, x, y, w, h, op);
        return;
    }
    blit(*to, x, y, w, h, *from, sx, sy, op);
}

std::unique_ptr<sim_surface> sim_graphics::create_sim_surface() {
    const dc_handle dc = next_dc_;
    next_dc_ += 0x10;
    std::unique_ptr<sim_surface> s(new sim_surface(*this, dc));
    surfaces_[dc] = s.get();
    ++surfaces_created_;
    return s;
}

std::unique_ptr<surface> sim_graphics::create_surface() { return create_sim_surface(); }

std::string sim_graphics::file_name(picture_id id) {
    switch (id) {
    case picture_id::pic1: return "pic1.gif";
    case picture_id::pic2: return "pic2.gif";
    case picture_id::pic3: return "pic3.gif";
    case picture_id::pic4: return "pic4.gif";
    case picture_id::portrait0: return "portrait0.gif";
    case picture_id::portrait1: return "portrait1.gif";
    case picture_id::portrait2: return "portrait2.gif";
    case picture_id::portrait3: return "portrait3.gif";
    }
    return {};
}

void sim_graphics::set_picture(picture_id id, framebuffer pixels) {
    pictures_[static_cast<std::size_t>(id)] = std::move(pixels);
}

std::unique_ptr<surface> sim_graphics::load_picture(picture_id id) {
    auto s = create_sim_surface();
    // Copied, not moved out, so the same override serves later loads too.
    if (const auto& own = pictures_[static_cast<std::size_t>(id)]) {
        s->pixels() = *own;
        return s;
    }
    // A file that does not open yields no bytes, which leaves the failure to the decoder. The
    // caller gets a surface even then, not null.
    std::ifstream in(assets_dir_ + "/" + file_name(id), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    auto picture = decode_gif(bytes.data(), bytes.size());
    if (!picture) {
        ++picture_failures_;
        return s;
    }
    // This bypasses set_size, so width, height and pixel vector must be replaced together to
    // describe one grid.
    s->pixels().width = picture->width;
    s->pixels().height = picture->height;
    s->pixels().pixels = picture->rgb();
    return s;
}

} // namespace nuppel::sim
