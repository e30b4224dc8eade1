"""The runs' logs: every line timed to the millisecond, the format the cases'
log has in pytest.ini."""

import logging

FORMAT = "[%(asctime)s.%(msecs)03d] %(message)s"
DATE_FORMAT = "%H:%M:%S"


def formatted(handler):
    handler.setFormatter(logging.Formatter(FORMAT, DATE_FORMAT))
    return handler


def file_handler(path):
    """A handler that writes the log into the file PATH."""
    return formatted(logging.FileHandler(path, encoding="utf-8"))


def start(path, level=logging.INFO):
    """The log of a run outside pytest (a benchmark, the demo), of every
    logger (this package's "e2e", a benchmark's "bench"): on stderr and into
    the file PATH."""
    root = logging.getLogger()
    root.addHandler(formatted(logging.StreamHandler()))
    root.addHandler(file_handler(path))
    root.setLevel(level)
