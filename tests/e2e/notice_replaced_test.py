"""A notice saved over in place again and again while users log in: every launch on the
terminal shows one whole version, the old or the new, never a mixture, never an empty one."""

import os
import statistics
import sys
import threading
import time
import unittest

from harness import CAPTION, NoticeFolder, base_environment, header_dates, run

BINARY = None
LAUNCHES = int(os.environ.get("ZPRAVA_REPLACED_LAUNCHES", "200"))
PAUSE = 0.1  # seconds the writer rests between the halves of one version
REST = 0.4  # seconds each version stands whole before the next is written
BOUND = 2.0  # seconds a launch waits at most for a file that keeps changing


def version(name):
    lines = [f"Version {name} begins"]
    lines += [f"Line {n} of version {name}: the meeting is in room {n % 7}" for n in range(1, 120)]
    lines.append(f"Version {name} ends")
    return lines


VERSIONS = {name: version(name) for name in "AB"}


class Writer:
    """Saves the two versions over the notice in turn, as a copy over the file does:
    truncated, the first half written, a pause, then the rest."""

    def __init__(self, path):
        self.path, self.stop = path, threading.Event()
        self.thread = threading.Thread(target=self.write)

    def write(self):
        while not self.stop.is_set():
            for lines in VERSIONS.values():
                data = "\r\n".join(lines).encode()
                fd = os.open(self.path, os.O_WRONLY)
                try:
                    os.ftruncate(fd, 0)
                    os.write(fd, data[:len(data) // 2])
                    time.sleep(PAUSE)
                    os.write(fd, data[len(data) // 2:])
                finally:
                    os.close(fd)
                if self.stop.wait(REST):
                    return

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def kind_of(result, screens):
    """What one launch showed: a whole version, an empty or a torn notice, or nothing."""
    if result.returncode != 0 or not result.stdout:
        return "silent"
    if result.stdout in screens:
        return "whole"
    body = result.stdout.decode(errors="replace").split("\n")[2:-2]
    return "empty" if not "".join(body).strip() else "torn"


class NoticeReplaced(unittest.TestCase):
    def launch(self, folder):
        start = time.monotonic()
        result = run(BINARY, folder.path, base_environment(LC_ALL="C"), timeout=BOUND + 10)
        return result, time.monotonic() - start

    def test_every_launch_shows_one_whole_version(self):
        screens = [f"[?] {CAPTION}\nZpráva: {d}\n" + "\n".join(lines) + "\n[ OK ]\n"
                   for lines in VERSIONS.values() for d in header_dates("C")]
        screens = [s.encode() for s in screens]
        with NoticeFolder("\r\n".join(VERSIONS["A"])) as folder:
            time.sleep(0.5)  # an unchanged file, for the launch time without waiting
            alone = [self.launch(folder)[1] for _ in range(20)]
            kinds, times = {}, []
            with Writer(os.path.join(folder.path, "Zprava.ini")):
                for n in range(LAUNCHES):
                    result, seconds = self.launch(folder)
                    kind = kind_of(result, screens)
                    kinds[kind] = kinds.get(kind, 0) + 1
                    times.append(seconds)
                    time.sleep(0.007 * (n % 11))  # launches fall anywhere in the writer's round
        usual = statistics.median(alone)
        waited = [t - usual for t in times if t - usual > 0.05]
        print(f"{LAUNCHES} launches while the notice was saved over: {kinds}; launch "
              f"median {statistics.median(times) * 1000:.0f} ms, max {max(times) * 1000:.0f} ms "
              f"(unchanged file: median {usual * 1000:.0f} ms); {len(waited)} took 50 ms or "
              f"more longer, by a median of "
              f"{statistics.median(waited or [0]) * 1000:.0f} ms", file=sys.stderr)
        self.assertEqual(kinds, {"whole": LAUNCHES})
        self.assertLess(max(times), BOUND + 1)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
