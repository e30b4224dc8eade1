// A dialog in pixels at a DPI: where each control of its layout stands, how
// large the client area is, and where the window opens. The toolkit layer
// measures what the controls' contents take at that DPI (their texts in
// their fonts, the pictures with their borders) and applies the result, when
// the dialog is loaded and again when it comes to a monitor of another DPI.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ports/types.h"
#include "shell/dialog_layout.h"

namespace nuppel {

// The DPI the layouts were drawn at: 15 twips a pixel.
inline constexpr int layout_dpi = 96;

struct extent {
    std::int32_t width = 0, height = 0;
    friend bool operator==(const extent&, const extent&) = default;
};

// A picture of `size` pixels as a dialog shows it at `dpi`: scaled as the
// layout around it is, each of its pixels 15 twips, rounded down.
extent picture_at(extent size, int dpi);

struct dialog_pixels {
    extent client;
    std::vector<rect> controls; // in the client area, in the layout's order
};

// The layout at `dpi`. content[i] is what control i's content takes there,
// as the toolkit measured it; a zero extent (or none given) means nothing was
// measured. Each control stands where its twips put it at that DPI. One sized
// to its content takes the content's size. Any other keeps its box, except
// that away from the DPI the layouts were drawn at it grows to its content
// where the box falls short. The client area holds every shown control.
dialog_pixels lay_out(const dialog_layout& layout, int dpi, std::span<const extent> content);

// Where a window of `size` opens on a monitor: in its middle, the halves of
// the room left over rounded toward zero.
rect centred_on(const rect& monitor, extent size);

} // namespace nuppel
