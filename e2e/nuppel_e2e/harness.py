"""The client of the harness's line protocol.

nuppel_harness.exe serve reads one command a line, its fields separated by
tabs (the name, words, and --key value options), and answers with the
command's output lines, then "@ok" or "@err <why>" on a line of its own.
Output is UTF-8. The serving process owns the windows that `open` makes.
"""

import logging
import os
import select
import time

log = logging.getLogger("e2e")

ANSWER_SECONDS = 120


class HarnessError(Exception):
    """The harness ran the command and it failed (no such window, say)."""


class HarnessGone(RuntimeError):
    """The harness does not answer any more."""


class Record:
    """One line of the harness's descriptions: key=value words, where title=
    and text= take the rest of the line.

        w = Record("hwnd=0x1 pid=8 visible=1 rect=0,0,10,10 title=メモ 帳")
        w["title"] == "メモ 帳";  w.int("visible") == 1;  w.rect == (0, 0, 10, 10)
    """

    REST_KEYS = ("title", "text")

    def __init__(self, line):
        self.line = line
        self.fields = {}
        words = line.split(" ")
        for i, word in enumerate(words):
            key, sep, value = word.partition("=")
            if not sep:
                continue
            if key in self.REST_KEYS:
                self.fields[key] = " ".join([value] + words[i + 1:])
                break
            self.fields[key] = value

    def __getitem__(self, key):
        return self.fields[key]

    def get(self, key, default=None):
        return self.fields.get(key, default)

    def int(self, key):
        return int(self.fields[key], 0)

    @property
    def rect(self):
        """left, top, right, bottom."""
        return tuple(int(v) for v in self.fields["rect"].split(","))

    def __repr__(self):
        return self.line


def rect_arg(rect):
    """A rectangle (left, top, right, bottom) as the harness takes it, in
    --rect and on its own command line: "l,t,r,b"."""
    return ",".join(map(str, rect))


def fields_of(command, words, options):
    """The tab-separated fields of a command: keyword options become --key
    value (underscores as dashes, a trailing underscore dropped: class_),
    True a flag, None nothing."""
    fields = [command] + [str(w) for w in words]
    for key, value in options.items():
        if value is None or value is False:
            continue
        fields.append("--" + key.rstrip("_").replace("_", "-"))
        if value is not True:
            fields.append(str(value))
    for f in fields:
        if "\t" in f or "\n" in f:
            raise ValueError(f"a field cannot hold a tab or a newline: {f!r}")
    return fields


class Harness:
    """Talks to a serving harness through its stdin and stdout (a Popen).

        lines = h("windows", class_="nuppel.mainform")
        w = h.record("find-window", title="Form1", process="nuppel.exe")
    """

    def __init__(self, process):
        self.process = process
        self._buffer = b""

    def read_line(self, seconds):
        """The next line of output, waiting up to SECONDS for it."""
        deadline = time.monotonic() + seconds
        fd = self.process.stdout.fileno()
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise HarnessGone(f"no answer from the harness within {seconds}s")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise HarnessGone("the harness is gone")
            self._buffer += chunk
        line, _, self._buffer = self._buffer.partition(b"\n")
        return line.decode("utf-8", errors="replace").rstrip("\r")

    def __call__(self, command, *words, **options):
        """Runs one command; returns its output lines, or raises HarnessError
        with the harness's reason."""
        fields = fields_of(command, words, options)
        try:
            self.process.stdin.write("\t".join(fields).encode() + b"\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError) as error:
            raise HarnessGone(f"the harness is gone: {error}") from error
        text = " ".join(fields)
        lines = []
        while True:
            line = self.read_line(ANSWER_SECONDS)
            if line == "@ok":
                log.debug("h %s: %d lines", text, len(lines))
                return lines
            if line.startswith("@err"):
                why = line[4:].strip()
                log.debug("h %s: %s", text, why)
                raise HarnessError(f"{command}: {why}")
            lines.append(line)

    def record(self, command, *words, **options):
        """The first output line of a command, as a Record."""
        lines = self(command, *words, **options)
        if not lines:
            raise HarnessError(f"{command}: no output")
        return Record(lines[0])

    def records(self, command, *words, **options):
        return [Record(line) for line in self(command, *words, **options)]

    def quit(self):
        """Asks the harness to end; it closes its windows as it goes."""
        try:
            self.process.stdin.write(b"quit\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError, OSError):
            pass
