"""zprava.exe under wine while another program holds the notice without sharing it, as an
editor does while it saves: the notice once it is let go, or a silent end within the bound."""

import os
import subprocess
import sys
import time
import unittest

from harness import CAPTION, NoticeFolder, header_dates
from windows_test import WineDesktop

EXE = WINDOW_TEXT = HOLD_FILE = None
BOUND = 2.0  # seconds zprava waits at most for a busy file


class WindowsBusyNotice(WineDesktop):
    def start(self, args, folder, **kwargs):
        process = subprocess.Popen(["wine", *args], cwd=folder.path, env=self.env(),
                                   stderr=subprocess.DEVNULL, **kwargs)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def hold(self, folder, seconds):
        holder = self.start([HOLD_FILE, "Zprava.ini", str(int(seconds * 1000))], folder,
                            stdout=subprocess.PIPE)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        return holder

    def seconds_to_end(self, folder):
        """How long zprava.exe takes to end, with its status, on a folder named Zprava.ini."""
        start = time.monotonic()
        status = self.start([EXE], folder, stdout=subprocess.DEVNULL).wait(timeout=60)
        return time.monotonic() - start, status

    def test_notice_held_for_a_second_is_shown_after(self):
        with NoticeFolder("Dobrý den; kolegové") as folder:
            holder = self.hold(folder, 1)
            zprava = self.start([EXE], folder, stdout=subprocess.DEVNULL)
            window = self.desktop.wait_for_window(CAPTION, timeout=60)
            self.assertIsNotNone(holder.poll(), "the dialog came while the file was held")
            shown = subprocess.run(["wine", WINDOW_TEXT, CAPTION], env=self.env(),
                                   capture_output=True, timeout=60)
            text = shown.stdout.decode("utf-8").split("\nicon: ", 1)[0]
            self.assertIn(text, [f"Zpráva: {d}\r\nDobrý den, kolegové"
                                 for d in header_dates("cs_CZ.UTF-8")])
            self.desktop.press(window, "Return")
            self.assertEqual(zprava.wait(timeout=30), 0)

    def test_notice_held_for_ten_seconds_ends_silently_within_the_bound(self):
        with NoticeFolder() as folder:
            os.mkdir(os.path.join(folder.path, "Zprava.ini"))
            ends = [self.seconds_to_end(folder) for _ in range(3)]  # wine's own start and end
            self.assertEqual({status for _, status in ends}, {2})
            at_once = min(seconds for seconds, _ in ends)
        with NoticeFolder("Dobrý den") as folder:
            holder = self.hold(folder, 10)
            seconds, status = self.seconds_to_end(folder)
            self.assertEqual(status, 2)
            self.assertIsNone(holder.poll(), "the file was let go before zprava ended")
            print(f"held file: ended after {seconds:.2f} s, a folder after {at_once:.2f} s",
                  file=sys.stderr)
            self.assertGreater(seconds, BOUND)
            self.assertLess(seconds - at_once, BOUND + 1.5)


if __name__ == "__main__":
    EXE, WINDOW_TEXT, HOLD_FILE = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
