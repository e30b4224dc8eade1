"""Waiting for the desktop with deadlines, never fixed sleeps.

A condition is a function of no arguments. Its answer counts when it is
truthy; a falsy one is "not yet", and a Miss says why. A HarnessError (the
harness found no such window, say) or a failed screenshot is "not yet" too.
"""

import logging
import time

from .harness import HarnessError
from .screen import ScreenshotError

log = logging.getLogger("e2e")

POLL_SECONDS = 0.1


class Miss:
    """A falsy answer that says why it is no."""

    def __init__(self, reason):
        self.reason = reason

    def __bool__(self):
        return False

    def __repr__(self):
        return self.reason


class Timeout(AssertionError):
    pass


def _ask(condition):
    try:
        return condition()
    except (HarnessError, ScreenshotError) as error:
        return Miss(str(error))


def wait_for(what, seconds, condition):
    """Asks CONDITION until it answers, for up to SECONDS; returns the answer
    or raises Timeout with the last answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = _ask(condition)
        if answer:
            return answer
        if time.monotonic() >= deadline:
            message = f"timed out after {seconds}s waiting for {what}; last: {answer!r}"
            log.info("%s", message)
            raise Timeout(message)
        time.sleep(POLL_SECONDS)


def holds_for(what, seconds, condition):
    """CONDITION answers at every look for SECONDS (the ticks of those seconds
    must not change what it checks); raises AssertionError at the first look
    that it does not."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        answer = _ask(condition)
        if not answer:
            raise AssertionError(f"{what}: no longer so: {answer!r}")
        time.sleep(POLL_SECONDS)
