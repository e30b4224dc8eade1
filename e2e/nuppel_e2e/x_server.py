"""An X server of a run's own on a display it picks itself (-displayfd: the
server takes a free display number and reports it, so parallel runs never
race for one).

    process, display = x_server.start(["Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp"], log)
"""

import os
import select
import subprocess
import time


def start(command, output, seconds=20):
    """Starts the X server COMMAND (its output to the open file OUTPUT) and
    waits up to SECONDS until it reports its display; returns (its process,
    ":N"). It runs in a session of its own: a Ctrl-C at the terminal reaches
    only the caller, which stops the server after what runs on it."""
    name = command[0]
    read_end, write_end = os.pipe()
    process = None
    try:
        process = subprocess.Popen(
            [name, "-displayfd", str(write_end), *command[1:]],
            pass_fds=(write_end,),
            stdout=output,
            stderr=subprocess.STDOUT,
            start_new_session=True,
        )
        os.close(write_end)
        write_end = None
        number = b""
        deadline = time.monotonic() + seconds
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise RuntimeError(f"{name} did not start")
            chunk = os.read(read_end, 64)
            if not chunk:
                raise RuntimeError(f"{name} ended at start")
            number += chunk
        return process, ":" + number.decode().strip()
    except BaseException:
        if process is not None:
            process.kill()
            process.wait()
        raise
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
