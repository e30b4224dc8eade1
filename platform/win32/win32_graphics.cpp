/*
 * Implements the graphics port on GDI and the module's resources. A screen DC leaves as a plain
 * handle while its owning wrapper stays in screen_dcs_, so every get needs a matching release with
 * the same handle. A picture goes from its id to a resource number, to the bytes inside the
 * module, through the GIF decoder and into a new DIB surface. Failures are not reported as errors:
 * a DC comes back as 0 and a picture as a surface with nothing loaded.
 */
#include "platform/win32/win32_graphics.h"

#include <algorithm>

#include "platform/picture/picture_decode.h"
#include "platform/win32/convert.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/resources.h"
#include "platform/win32/window.h"

namespace nuppel::win32 {

namespace {

// With no default case the compiler can point out an enumerator that was forgotten here; a value
// outside the enum falls through to 0.
int resource_id(picture_id id) {
    switch (id) {
    case picture_id::pic1: return idr_pic1;
    case picture_id::pic2: return idr_pic2;
    case picture_id::pic3: return idr_pic3;
    case picture_id::pic4: return idr_pic4;
    case picture_id::portrait0: return idr_portrait0;
    case picture_id::portrait1: return idr_portrait1;
    case picture_id::portrait2: return idr_portrait2;
    case picture_id::portrait3: return idr_portrait3;
    }
    return 0;
}

// The bytes of an RCDATA resource; they live as long as the module.
bool find_rcdata(int id, const unsigned char*& data, std::size_t& size) {
    HMODULE module = module_instance();
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!info)
        return false;
    // Nothing has to be freed after these two calls: the pointer leads straight into the loaded
    // module.
    HGLOBAL loaded = LoadResource(module, info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    data = static_cast<const unsigned char*>(bytes);
    size = SizeofResource(module, info);
    // An empty resource counts as not found, though data is already set by then, so the result
    // must be tested before data is used.
    return size != 0;
}

} // namespace

dc_handle win32_graphics::get_screen_dc() {
    unique_release_dc dc = win32_handles::get_dc(nullptr);
    if (!dc)
        return 0;
    // Read before the move, which leaves dc without its DC.
    const dc_handle handle = to_handle(dc.get().dc);
    screen_dcs_.push_back(std::move(dc));
    return handle;
}

void win32_graphics::release_screen_dc(dc_handle dc) {
    // The list holds owning wrappers, so they are compared by converted handle. One call drops at
    // most one entry, and a handle that is not in the list is ignored.
    const auto it =
        std::find_if(screen_dcs_.begin(), screen_dcs_.end(), [dc](const unique_release_dc& held) {
            return to_handle(held.get().dc) == dc;
        });
    if (it != screen_dcs_.end())
        screen_dcs_.erase(it); // ReleaseDC(NULL, dc)
}

void win32_graphics::bitblt(dc_handle dst, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, dc_handle src, std::int32_t sx, std::int32_t sy,
                            raster_op op) {
    // The operation is passed on by number, so the values of raster_op must be GDI's own raster
    // codes.
    BitBlt(to_HDC(dst), x, y, w, h, to_HDC(src), sx, sy, static_cast<DWORD>(op));
}

std::unique_ptr<surface> win32_graphics::create_surface() {
    return std::make_unique<dib_surface>();
}

std::unique_ptr<surface> win32_graphics::load_picture(picture_id id) {
    auto picture = std::make_unique<dib_surface>();
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // The caller gets a surface, not null, even when the resource is missing or does not decode;
    // only load is skipped then.
    if (!find_rcdata(resource_id(id), data, size))
        return picture;
    if (const std::optional<decoded_picture> decoded = decode_gif(data, size))
        picture->load(*decoded);
    return picture;
}

} // namespace nuppel::win32
