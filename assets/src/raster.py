"""From rendered RGBA pictures to hard-edged figures and small palettes.

The engine composites with a one-bit mask, so a figure pixel is either fully
drawn or not at all.  Anti-aliased edges therefore become figure or not by
their coverage, and a kept edge pixel takes its own colour, never a blend
with the white behind, which would leave a pale halo on a dark desktop.
"""

from PIL import Image

from nuppel_parts import OUTLINE

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


class Figure:
    """A frame as rows of colours, with None where it is transparent."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def from_png(cls, path):
        image = Image.open(path).convert("RGBA")
        w, h = image.size
        data = list(image.getdata())
        # Straight (not premultiplied) alpha: the colour is the shape's own.
        pixels = [[data[y * w + x][:3] if data[y * w + x][3] >= 128 else None
                   for x in range(w)] for y in range(h)]
        return cls(w, h, pixels)

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.pixels[y][x] is not None

    def with_outline(self):
        """Paints a one-pixel dark rim on every figure pixel that touches the
        transparent surround, so the figure reads on light and dark desktops.
        Pixels on the frame's border do not count as touching: there the
        figure meets a window edge or the taskbar, not the desktop."""
        dark = hex_rgb(OUTLINE)
        rim = [[self.pixels[y][x] is not None and any(
                    0 <= x + dx < self.width and 0 <= y + dy < self.height
                    and not self.inside(x + dx, y + dy)
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                for x in range(self.width)] for y in range(self.height)]
        pixels = [[dark if rim[y][x] else self.pixels[y][x] for x in range(self.width)]
                  for y in range(self.height)]
        return Figure(self.width, self.height, pixels)

    def colours(self):
        return [c for row in self.pixels for c in row if c is not None]


def adaptive_palette(colours, count):
    """At most `count` colours that represent `colours` well (median cut)."""
    strip = Image.new("RGB", (len(colours), 1))
    strip.putdata(colours)
    reduced = strip.quantize(colors=count, method=Image.Quantize.MEDIANCUT,
                             dither=Image.Dither.NONE)
    flat = reduced.getpalette()
    return [tuple(flat[3 * i:3 * i + 3]) for _, i in sorted(reduced.getcolors(), key=lambda c: c[1])]


def nearest_index(palette, first=0):
    """A lookup from a colour to the index of the closest palette entry from
    `first` on, compared exactly.  PIL's own palette mapping looks colours up
    at reduced precision and can turn pure white into a near white, which
    the masked composite does not forgive."""
    cache = {}

    def index_of(colour):
        if colour not in cache:
            cache[colour] = min(range(first, len(palette)), key=lambda i: sum(
                (a - b) ** 2 for a, b in zip(palette[i], colour)))
        return cache[colour]
    return index_of


def to_indices(image_rgb, palette):
    """Maps each pixel of an RGB image to its nearest palette entry, undithered."""
    index_of = nearest_index(palette)
    indexed = Image.new("P", image_rgb.size)
    indexed.putdata([index_of(c) for c in image_rgb.getdata()])
    return indexed


def save_gif(indexed, palette, path):
    """Writes a GIF whose colour table holds exactly the given palette,
    padded to the next power of two, which the format requires."""
    size = 2
    while size < len(palette):
        size *= 2
    flat = [v for colour in palette for v in colour]
    flat += [0, 0, 0] * (size - len(palette))
    indexed = indexed.copy()
    indexed.putpalette(flat)
    indexed.info.pop("transparency", None)
    indexed.save(path, format="GIF", optimize=False)
