"""Writes a Windows .ico file with palette BMP images.

Every image is stored the classic way, which every version of Windows reads
(newer writers put PNG data in the entries instead): a BITMAPINFOHEADER
whose height counts the colour bitmap and the AND mask together, the
palette as blue-green-red-zero quads, the colour indices bottom row first,
then the one-bit AND mask bottom row first, every row padded to 4 bytes.
A set AND bit makes the pixel transparent; such pixels carry index 0, which
is black, so the XOR step leaves the screen under them unchanged.
"""

import struct

from raster import BLACK


class IconImage:
    def __init__(self, size, bits, palette, rows):
        """`rows` is a list of `size` rows of `size` palette indices, top row
        first, with None for transparent pixels; palette[0] must be black."""
        if palette[0] != BLACK:
            raise ValueError("entry 0 is the transparent pixels' colour and must be black")
        if len(palette) > 1 << bits:
            raise ValueError(f"{len(palette)} colours do not fit in {bits} bits")
        self.size, self.bits, self.palette, self.rows = size, bits, palette, rows


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def pack_bits(values, bits):
    """Packs small integers, most significant bits first, into bytes."""
    per_byte = 8 // bits
    out = bytearray()
    for i in range(0, len(values), per_byte):
        byte = 0
        for j, value in enumerate(values[i:i + per_byte]):
            byte |= value << (8 - bits * (j + 1))
        out.append(byte)
    return bytes(out)


def dib(image):
    colours = 1 << image.bits
    palette = list(image.palette) + [BLACK] * (colours - len(image.palette))
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    xor = b"".join(padded(pack_bits([0 if v is None else v for v in row], image.bits))
                   for row in reversed(image.rows))
    and_mask = b"".join(padded(pack_bits([1 if v is None else 0 for v in row], 1))
                        for row in reversed(image.rows))
    header = struct.pack("<IiiHHIIiiII", 40, image.size, 2 * image.size, 1, image.bits, 0,
                         len(xor) + len(and_mask), 0, 0, colours, 0)
    return header + quads + xor + and_mask


def write_ico(path, images):
    blobs = [dib(image) for image in images]
    offset = 6 + 16 * len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    for image, blob in zip(images, blobs):
        # The colour count byte is 0 when there are 256 or more colours.
        colour_count = (1 << image.bits) if image.bits < 8 else 0
        out += struct.pack("<BBBBHHII", image.size % 256, image.size % 256, colour_count, 0,
                           1, image.bits, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)
