"""ヌッペル from the shoulders up, for the profile dialog's portraits.

The portrait blinks by swapping pictures that may differ only inside the
eye box x 27..114, y 64..96, so the eyes are placed well inside it.
"""

from nuppel_parts import body, head, scarf, svg

PORTRAIT_W, PORTRAIT_H = 143, 197
PORTRAIT_BACKGROUND = "#d6ecf5"
EYE_BOX = (27, 64, 114, 96)  # inclusive pixel bounds


def portrait(eyes):
    s = 2.6
    figure = (body(71.5, 212, 58, 58, s)
              + head(71.5, 82, 52, s, eyes=eyes, eye_size=1.2)
              + scarf(71.5, 142, 96, 24, s, sag=5, tail=[(98, 150), (108, 197)]))
    return svg(PORTRAIT_W, PORTRAIT_H, figure, background=PORTRAIT_BACKGROUND)


def busts():
    """Every portrait as (name, SVG)."""
    return [("portrait_open", portrait("open")),
            ("portrait_half", portrait("half")),
            ("portrait_closed", portrait("closed"))]
