"""The end-to-end cases' fixtures and the runner's habits.

Fixtures:
  artifacts  the case's folder in build/e2e-artifacts/<file>.<case>/, emptied
             first; its log.txt gets the case's log
  desktop    a Desktop of the case's own (nuppel_e2e.desktop), with the
             wallpaper, closed on every way out of the case; a case marked
             @pytest.mark.desktop(**options) gets Desktop(..., **options),
             or with kind=K among them, K(..., **options)

Each case has E2E_CASE_TIMEOUT seconds (240 by default) for its setup, run
and teardown; the session closes with the line "N passed, N failed".
"""

import logging
import os
import shutil
import signal

import pytest

from nuppel_e2e import locations, logs
from nuppel_e2e.desktop import Desktop
from nuppel_e2e.locations import Build

CASE_TIMEOUT = int(os.environ.get("E2E_CASE_TIMEOUT", "240"))
# Time for the teardown of a case that ran out of time.
TEARDOWN_GRACE = 30


def case_name(item):
    """edges.seated_on_top_edge: the file without test_, then the case's
    parameter id (the cases of a table are named by their ids) or its name
    without test_."""
    module = item.module.__name__.rpartition(".")[2].removeprefix("test_")
    callspec = getattr(item, "callspec", None)
    return module + "." + (callspec.id if callspec else item.name.removeprefix("test_"))


@pytest.fixture
def artifacts(request):
    folder = locations.ARTIFACTS / case_name(request.node)
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True, exist_ok=True)
    request.node.user_properties += [("case", case_name(request.node)), ("artifacts", str(folder))]
    handler = logs.file_handler(folder / "log.txt")
    logger = logging.getLogger("e2e")
    logger.setLevel(logging.DEBUG)
    logger.addHandler(handler)
    logger.info("case %s", case_name(request.node))
    yield folder
    logger.removeHandler(handler)
    handler.close()


@pytest.fixture
def desktop(request, artifacts):
    build = Build.from_environment()
    missing = build.missing()
    if missing:
        pytest.fail(f"{', '.join(map(str, missing))} missing; build the mingw preset first", pytrace=False)
    marker = request.node.get_closest_marker("desktop")
    options = dict(marker.kwargs) if marker else {}
    kind = options.pop("kind", Desktop)
    with kind(case_name(request.node), artifacts, build=build, **options) as d:
        yield d


class CaseTimeout(Exception):
    pass


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_protocol(item):
    def out_of_time(signum, frame):
        # The teardown that follows gets a little time of its own.
        signal.alarm(TEARDOWN_GRACE)
        raise CaseTimeout(f"the case ran out of its {CASE_TIMEOUT} s")

    previous = signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(CASE_TIMEOUT)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


def pytest_unconfigure(config):
    """After pytest's own report: each case's verdict and time, where a
    failed one left its log and screenshots, and the closing line
    "N passed, N failed"."""
    reporter = config.pluginmanager.get_plugin("terminalreporter")
    if reporter is None or hasattr(config, "workerinput"):
        return
    cases = {}
    for reports in reporter.stats.values():
        for report in reports:
            if not hasattr(report, "nodeid") or not hasattr(report, "when"):
                continue
            case = cases.setdefault(report.nodeid, {"ok": True, "took": 0.0, "case": report.nodeid})
            case["took"] += report.duration
            case["ok"] = case["ok"] and not report.failed
            case.update(report.user_properties)
    print()
    for case in sorted(cases.values(), key=lambda c: c["case"]):
        verdict = "PASS" if case["ok"] else "FAIL"
        where = f" (log and screenshots in {case['artifacts']})" if not case["ok"] and "artifacts" in case else ""
        print(f"{verdict} {case['case']:<55} {case['took']:4.0f}s{where}")
    failed = sum(1 for case in cases.values() if not case["ok"])
    print(f"{len(cases) - failed} passed, {failed} failed", flush=True)
