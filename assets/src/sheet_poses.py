"""The frames of the four sprite sheets, one function per pose.

Each function returns the SVG of one frame at its exact pixel size.  The
places where a window's edge meets the sprite are fixed by the engine, so
the drawings are laid out around them:

  pic1  62 x 124  seated on a window's top edge, which lies on row 74;
  pic2 129 x  52  lying on a window's top edge, which lies on row 51;
  pic3  46 x  91  peeking round a window's side edge;
  pic4 108 x  92  seated on the taskbar, in a window of its own.

Where the engine needs a straight edge or an exact extent, a clip with
whole-pixel rectangles makes it exact instead of leaving it to how the
curves happen to fall on the pixel grid.
"""

from nuppel_parts import (FUR, LINE, OUTLINE, body, clip, foot, head, limb, mirrored, paw,
                          path, scarf, scarf_vertical, svg)

SIT_W, SIT_H, SIT_EDGE = 62, 124, 74


def sit(swing):
    """Seated on the top edge; `swing` is None or the leg kicked forward."""
    legs = []
    for side in ("left", "right"):
        sign = -1 if side == "left" else 1
        hip_x = 31 + sign * 7
        if swing == side:
            # A leg swung towards the viewer looks shorter and shows its sole.
            legs.append(limb((hip_x, 70), (hip_x + sign * 5, 79), 10))
            legs.append(foot(hip_x + sign * 6, 83, 6.5, 7, sole=True))
        else:
            legs.append(limb((hip_x, 70), (hip_x + sign * 1, 86), 10))
            legs.append(foot(hip_x + sign * 1.5, 90, 7, 5))
    arms = "".join(limb((31 + sign * 14, 59), (31 + sign * 21, 67), 6) for sign in (-1, 1))
    paws = "".join(paw_on_edge(x0) for x0 in (2, 49))
    above_edge = [(0, 0, SIT_W, SIT_EDGE)]
    figure = ("".join(legs)
              + clip("seat", above_edge, body(31, 63, 18, 14))
              + head(31, 32, 21)
              + scarf(31, 55, 30, 7, tail=[(40, 57), (44, 68)])
              + arms + clip("paws", above_edge, paws))
    # The paws pressed flat on the edge at rows 70 to 73 must be the widest
    # part of the figure: above them nothing may reach their outer columns.
    keep = [(2, 70, 60, SIT_EDGE), (3, 0, 59, 70), (0, SIT_EDGE, SIT_W, SIT_H)]
    return svg(SIT_W, SIT_H, clip("wide", keep, figure))


def paw_on_edge(x0):
    """A paw 11 pixels wide, resting on the window's top edge at row 74."""
    x1, top, mid = x0 + 11, 64.5, x0 + 5.5
    d = (f"M {x0},{SIT_EDGE} V 69 Q {x0},{top} {mid},{top} Q {x1},{top} {x1},69 "
         f"V {SIT_EDGE} Z")
    fingers = "".join(path(f"M {x},71 L {x},{SIT_EDGE}", "none", OUTLINE, 0.9)
                      for x in (x0 + 4, x0 + 7))
    return path(d, FUR, OUTLINE, LINE) + fingers


LIE_W, LIE_H, LIE_EDGE = 129, 52, 51


def lie(raised):
    """Lying on its front, chin on its paws; `raised` is None, "near" or "far".

    The two kicks go different ways, so that they read apart at 1x: the near
    foot kicks up behind (the shin leans back, away from the head), the far
    one swings up over the back (the shin leans forward, towards the head).
    """
    def leg(which):
        dy = 0 if which == "near" else -3
        if raised == which == "near":
            return (limb((76, 44), (91, 45), 10)
                    + limb((91, 45), (104, 31), 9)
                    + foot(107, 27, 6.5, 5, sole=True, rotate=-40))
        if raised == which == "far":
            return (limb((76, 41), (93, 42), 10)
                    + limb((93, 42), (85, 20), 9)
                    + foot(83, 15, 6.5, 5, sole=True, rotate=20))
        return (limb((76, 44 + dy), (97, 46 + dy), 10)
                + foot(102, 43 + dy, 4.5, 6.5, sole=True))
    figure = (leg("far")
              + body(62, 39, 22, 14, belly=False)
              + leg("near")
              + head(25, 30, 19, turn=-0.1)
              + scarf_vertical(45, 36, 7, 26)
              + paw(15, 47, 5.5, 4.5, fingers=2) + paw(34, 47, 5.5, 4.5, fingers=2))
    # Everything lies on the edge: nothing goes below row 50.  Drawn from the
    # frame's left, the figure is then moved to the middle of it.
    centred = f'<g transform="translate(12,0)">{figure}</g>'
    return svg(LIE_W, LIE_H, clip("edge", [(0, 0, LIE_W, LIE_EDGE)], centred))


PEEK_W, PEEK_H = 46, 91


def peek(head_x, cut, reach):
    """Peeking out from behind a window whose left edge is at column 39.

    The window hides everything from column `cut` on, except the paws that
    grip its edge, which reach up to column `reach` (exclusive).  `head_x`
    is the head's centre: the further left, the more of ヌッペル shows.
    """
    x = head_x
    behind = (limb((x - 6, 70), (x - 8, 83), 8) + foot(x - 9, 86, 5.5, 4)
              + limb((x + 4, 71), (x + 4, 82), 8) + foot(x + 4, 85, 5.5, 4)
              + body(x, 62, 14, 13)
              + head(x, 33, 19, turn=0.2)
              + scarf(x, 52, 26, 6, tail=[(x - 11, 53), (x - 19, 60)]))
    hands = (paw(40.5, 19, 5.5, 4.2, fingers=2)
             + paw(40.5, 53, 5.5, 4.2, fingers=2))
    return (clip(f"behind{cut}_{head_x}", [(0, 0, cut, PEEK_H)], behind)
            + clip(f"hands{reach}_{head_x}", [(0, 0, reach, PEEK_H)], hands))


PERCH_W, PERCH_H = 108, 92


def perch(knee_up):
    """Seated on the taskbar, legs out to the left; or with the near knee up."""
    far_leg = limb((62, 84), (30, 82), 9) + foot(24, 79, 4.5, 7, sole=True)
    if knee_up:
        # Shin first, then the thigh over it, so the knee shows as a corner.
        near_leg = (limb((48, 66), (42, 84), 9) + foot(38, 87, 7.5, 4.5)
                    + limb((66, 86), (48, 66), 11))
        near_arm = limb((60, 68), (52, 64), 6) + paw(49, 63, 5, 4.5)
    else:
        near_leg = limb((64, 87), (30, 87), 10) + foot(23, 83, 5, 7.5, sole=True)
        near_arm = limb((59, 68), (53, 78), 6) + paw(51, 81, 5, 4.5)
    # The seat reaches past the frame's bottom, so the picture cuts it flat
    # on the bottom row: there it rests on the taskbar.
    figure = (limb((88, 68), (94, 82), 6) + paw(95, 87, 5, 4.2)
              + far_leg
              + body(74, 75, 21, 19, turn=-0.3)
              + head(73, 37, 22, turn=-0.25)
              + scarf(74, 60, 33, 7, tail=[(86, 62), (92, 75)])
              + near_leg + near_arm)
    return svg(PERCH_W, PERCH_H, figure)


def sheets():
    """Every sheet as (name, frame width, frame height, [frame SVGs])."""
    peek_right = [svg(PEEK_W, PEEK_H, peek(26, 39, 45)),
                  svg(PEEK_W, PEEK_H, peek(33, 39, 45))]
    # Facing left the window lies at columns 0 to 7; drawn mirrored, column c
    # becomes 45 - c, so a cut at 38 makes the body begin at column 8.
    peek_left = [svg(PEEK_W, PEEK_H, mirrored(PEEK_W, peek(33, 38, 45))),
                 svg(PEEK_W, PEEK_H, mirrored(PEEK_W, peek(26, 39, 45)))]
    return [
        ("pic1", SIT_W, SIT_H, [sit(None), sit("left"), sit(None), sit("right")]),
        ("pic2", LIE_W, LIE_H, [lie(None), lie("near"), lie(None), lie("far")]),
        ("pic3", PEEK_W, PEEK_H, peek_right + peek_left),
        ("pic4", PERCH_W, PERCH_H, [perch(False), perch(True)]),
    ]
