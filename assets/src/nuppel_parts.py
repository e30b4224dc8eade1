"""ヌッペル's body parts as SVG fragments.

Every part takes its place and size in the pixels of the picture it goes
into, so one drawing serves a 46 x 91 sprite and a 143 x 197 portrait alike.
Line widths grow with the part's size through the scale argument `s`
(1.0 is sprite size).
"""

OUTLINE = "#3b2314"
FUR = "#f5a94f"
FUR_LIGHT = "#ffd390"
CREAM = "#fff0d4"
EYE = "#2a170c"
IRIS = "#6e3a16"
WHITE = "#ffffff"
CHEEK = "#f7938a"
MOUTH = "#9b2727"
TONGUE = "#f07c73"
SCARF_BLACK = "#262626"
SCARF_RED = "#dd2a2a"
SCARF_GOLD = "#ffcc1a"
SOLE = "#ffdcae"

LINE = 1.4  # outline width at sprite size, in pixels


def num(v):
    """A number for SVG text: two decimals at most keep the files short and
    the same from run to run."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=0.0, rotate=0.0):
    attrs = f'cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" fill="{fill}"'
    if stroke:
        attrs += f' stroke="{stroke}" stroke-width="{num(width)}"'
    if rotate:
        attrs += f' transform="rotate({num(rotate)} {num(cx)} {num(cy)})"'
    return f"<ellipse {attrs}/>"


def path(d, fill, stroke=None, width=0.0, cap="round"):
    attrs = f'd="{d}" fill="{fill}"'
    if stroke:
        attrs += (f' stroke="{stroke}" stroke-width="{num(width)}"'
                  f' stroke-linejoin="round" stroke-linecap="{cap}"')
    return f"<path {attrs}/>"


def limb(start, end, thickness, s=1.0):
    """An arm or leg from `start` to `end`: a round-capped stroke with an
    outline round it."""
    d = f"M {num(start[0])},{num(start[1])} L {num(end[0])},{num(end[1])}"
    return (path(d, "none", OUTLINE, thickness + 2 * LINE * s)
            + path(d, "none", FUR, thickness))


def clip(clip_id, rects, content):
    """Keeps only the parts of `content` inside the union of the rectangles."""
    shapes = "".join(
        f'<rect x="{num(x0)}" y="{num(y0)}" width="{num(x1 - x0)}" height="{num(y1 - y0)}"/>'
        for x0, y0, x1, y1 in rects)
    return (f'<clipPath id="{clip_id}" clipPathUnits="userSpaceOnUse">{shapes}</clipPath>'
            f'<g clip-path="url(#{clip_id})">{content}</g>')


def mirrored(width, content):
    return f'<g transform="translate({num(width)},0) scale(-1,1)">{content}</g>'


def svg(width, height, content, background=None):
    back = f'<rect width="{width}" height="{height}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{back}{content}</svg>\n')


def tuft(cx, top, r, s):
    """The curl of fur on top of the head, ヌッペル's mark; it leans to the right."""
    def p(x, y):
        return f"{num(cx + x * r)},{num(top + y * r)}"
    d = (f"M {p(-0.17, 0.12)} C {p(-0.24, -0.22)} {p(-0.08, -0.5)} {p(0.28, -0.55)} "
         f"C {p(0.36, -0.56)} {p(0.42, -0.48)} {p(0.34, -0.43)} "
         f"C {p(0.14, -0.36)} {p(0.08, -0.22)} {p(0.15, 0.12)} Z")
    return path(d, FUR, OUTLINE, LINE * s)


def eye(cx, cy, rx, ry, state, s):
    """One big round eye; `state` is open, half (lid half down) or closed."""
    line = LINE * s
    if state == "closed":
        # A sleepy arc hanging down, as closed eyes are drawn in cartoons.
        d = (f"M {num(cx - rx * 1.05)},{num(cy)} "
             f"Q {num(cx)},{num(cy + ry * 0.75)} {num(cx + rx * 1.05)},{num(cy)}")
        return path(d, "none", OUTLINE, line * 1.3)
    parts = [ellipse(cx, cy, rx, ry, EYE)]
    if s > 1.5:
        # Only the portrait is big enough for a brown iris around the pupil.
        parts.append(ellipse(cx, cy + ry * 0.25, rx * 0.62, ry * 0.55, IRIS))
        parts.append(ellipse(cx, cy + ry * 0.2, rx * 0.36, ry * 0.36, EYE))
    parts.append(ellipse(cx + rx * 0.3, cy - ry * 0.38, rx * 0.36, ry * 0.27, WHITE))
    parts.append(ellipse(cx - rx * 0.32, cy + ry * 0.42, rx * 0.17, ry * 0.13, WHITE))
    if state == "half":
        # The lid comes down to the middle of the eye with an almost level
        # edge; a lid edge sagging in the middle would read as a frown.
        low = cy + ry * 0.05
        arch = low - ry * 0.12
        wide = rx * 1.3
        lid = (f"M {num(cx - wide)},{num(cy - ry * 1.2)} L {num(cx + wide)},{num(cy - ry * 1.2)} "
               f"L {num(cx + wide)},{num(low)} Q {num(cx)},{num(arch)} {num(cx - wide)},{num(low)} Z")
        clip_id = f"lid{num(cx)}".replace(".", "_")
        parts.append(f'<clipPath id="{clip_id}" clipPathUnits="userSpaceOnUse">'
                     + ellipse(cx, cy, rx + line * 0.5, ry + line * 0.5, "#000") + "</clipPath>")
        # The clip reaches past the eye a little so that the lid also covers
        # the eye's soft edge, which would otherwise show as a faint ring.
        parts.append(f'<g clip-path="url(#{clip_id})">' + path(lid, FUR) + "</g>")
        # The lid's edge runs across the eye, ending just inside it so that
        # its round ends do not stick out like eyebrows.
        edge_arch = low - ry * 0.09
        parts.append(path(f"M {num(cx - rx * 0.94)},{num(low)} Q {num(cx)},{num(edge_arch)} "
                          f"{num(cx + rx * 0.94)},{num(low)}", "none", OUTLINE, line * 1.1))
    return "".join(parts)


def head(cx, cy, r, s=1.0, turn=0.0, eyes="open", eye_size=1.0):
    """The big round head: tuft, face, eyes, cheeks and a small open smile.

    `turn` from -1 (facing left) to 1 (facing right) slides the face
    sideways, so a three-quarter view needs no drawing of its own.
    """
    rx, ry = r * 1.07, r
    line = LINE * s
    fx = cx + turn * r * 0.32
    parts = [tuft(cx + turn * r * 0.2, cy - ry + 0.06 * r, r, s),
             ellipse(cx, cy, rx, ry, FUR, OUTLINE, line),
             ellipse(cx - rx * 0.42, cy - ry * 0.55, rx * 0.24, ry * 0.12, FUR_LIGHT, rotate=-28),
             ellipse(fx, cy + ry * 0.42, rx * 0.5, ry * 0.36, CREAM)]
    ex, ey = r * 0.39, cy - r * 0.04
    erx, ery = r * 0.17 * eye_size, r * 0.25 * eye_size
    near = 1.0 - 0.25 * abs(turn)
    for side in (-1, 1):
        # The eye on the side the head turns away from looks narrower.
        squeeze = near if side * turn < 0 else 1.0
        parts.append(eye(fx + side * ex * (1 - 0.1 * abs(turn)), ey, erx * squeeze, ery, eyes, s))
    for side in (-1, 1):
        parts.append(ellipse(fx + side * r * 0.66, cy + r * 0.24, r * 0.15, r * 0.09, CHEEK))
    mx, my, mw = fx, cy + r * 0.27, r * 0.15
    d = (f"M {num(mx - mw)},{num(my)} Q {num(mx)},{num(my + mw * 0.35)} {num(mx + mw)},{num(my)} "
         f"Q {num(mx + mw * 0.9)},{num(my + mw * 1.6)} {num(mx)},{num(my + mw * 1.6)} "
         f"Q {num(mx - mw * 0.9)},{num(my + mw * 1.6)} {num(mx - mw)},{num(my)} Z")
    parts.append(path(d, MOUTH, OUTLINE, line * 0.8))
    parts.append(ellipse(mx, my + mw * 1.15, mw * 0.5, mw * 0.35, TONGUE))
    return "".join(parts)


def body(cx, cy, rx, ry, s=1.0, belly=True, turn=0.0):
    parts = [ellipse(cx, cy, rx, ry, FUR, OUTLINE, LINE * s)]
    if belly:
        parts.append(ellipse(cx + turn * rx * 0.3, cy + ry * 0.18, rx * 0.62, ry * 0.62, CREAM))
    return "".join(parts)


def scarf(cx, cy, w, h, s=1.0, sag=None, tail=None):
    """The black-red-gold scarf round the neck, a nod to home.

    The band bows down by `sag`; `tail` is the hanging end as a list of
    points (knot, end) or None.
    """
    sag = h * 0.25 if sag is None else sag
    left, right = cx - w / 2, cx + w / 2
    parts = []
    if tail:
        (kx, ky), (tx, ty) = tail
        d = f"M {num(kx)},{num(ky)} L {num(tx)},{num(ty)}"
        tw = h * 0.8
        parts.append(path(d, "none", OUTLINE, tw + 2 * LINE * s, cap="butt"))
        for colour, offset in ((SCARF_BLACK, -1), (SCARF_RED, 0), (SCARF_GOLD, 1)):
            # Stripes run along the hanging end, so offset them across it.
            dx, dy = ty - ky, -(tx - kx)
            n = (dx * dx + dy * dy) ** 0.5
            ox, oy = dx / n * offset * tw / 3, dy / n * offset * tw / 3
            d = f"M {num(kx + ox)},{num(ky + oy)} L {num(tx + ox)},{num(ty + oy)}"
            parts.append(path(d, "none", colour, tw / 3 + 0.1, cap="butt"))
    top, bottom, end = cy - h / 2, cy + h / 2, h / 2
    outline = (f"M {num(left)},{num(top)} Q {num(cx)},{num(top + 2 * sag)} {num(right)},{num(top)} "
               f"A {num(end)} {num(end)} 0 0 1 {num(right)},{num(bottom)} "
               f"Q {num(cx)},{num(bottom + 2 * sag)} {num(left)},{num(bottom)} "
               f"A {num(end)} {num(end)} 0 0 1 {num(left)},{num(top)} Z")
    stripes = []
    for i, colour in enumerate((SCARF_BLACK, SCARF_RED, SCARF_GOLD)):
        # Each stripe bows like the band and runs past its rounded ends and,
        # for the outer two, past its top or bottom; the clip below trims
        # them to the band.  The middle ones overlap a hair to leave no seam.
        t = top + i * h / 3
        b = t + h / 3 + (0.05 if i < 2 else h)
        if i == 0:
            t -= h
        x0, x1 = left - h, right + h
        stripes.append(path(
            f"M {num(x0)},{num(t)} L {num(left)},{num(t)} "
            f"Q {num(cx)},{num(t + 2 * sag)} {num(right)},{num(t)} L {num(x1)},{num(t)} "
            f"L {num(x1)},{num(b)} L {num(right)},{num(b)} "
            f"Q {num(cx)},{num(b + 2 * sag)} {num(left)},{num(b)} L {num(x0)},{num(b)} Z", colour))
    clip_id = f"scarf{num(cx)}_{num(cy)}".replace(".", "_")
    parts.append(path(outline, "none", OUTLINE, 2 * LINE * s))
    parts.append(f'<clipPath id="{clip_id}" clipPathUnits="userSpaceOnUse">'
                 f'<path d="{outline}"/></clipPath>'
                 f'<g clip-path="url(#{clip_id})">{"".join(stripes)}</g>')
    return "".join(parts)


def scarf_vertical(cx, cy, w, h, s=1.0):
    """The scarf seen from the side of a lying ヌッペル: the band stands upright,
    black towards the head on the left."""
    left, top = cx - w / 2, cy - h / 2
    parts = [f'<rect x="{num(left)}" y="{num(top)}" width="{num(w)}" height="{num(h)}" '
             f'rx="{num(w * 0.3)}" fill="none" stroke="{OUTLINE}" stroke-width="{num(2 * LINE * s)}"/>']
    for i, colour in enumerate((SCARF_BLACK, SCARF_RED, SCARF_GOLD)):
        parts.append(f'<rect x="{num(left + i * w / 3)}" y="{num(top)}" width="{num(w / 3 + 0.05)}" '
                     f'height="{num(h)}" fill="{colour}"/>')
    return "".join(parts)


def paw(cx, cy, rx, ry, s=1.0, fingers=0):
    """A round mitten of a hand; `fingers` short lines hint at its fingers."""
    parts = [ellipse(cx, cy, rx, ry, FUR, OUTLINE, LINE * s)]
    for i in range(fingers):
        x = cx - rx * 0.35 + i * rx * 0.7 / max(fingers - 1, 1)
        d = f"M {num(x)},{num(cy + ry * 0.25)} L {num(x)},{num(cy + ry * 0.95)}"
        parts.append(path(d, "none", OUTLINE, 0.9 * s))
    return "".join(parts)


def foot(cx, cy, rx, ry, s=1.0, sole=False, rotate=0.0):
    """A round foot; with `sole` it shows its pale underside."""
    parts = [ellipse(cx, cy, rx, ry, FUR, OUTLINE, LINE * s, rotate)]
    if sole:
        parts.append(ellipse(cx, cy, rx * 0.62, ry * 0.62, SOLE, rotate=rotate))
    return "".join(parts)
