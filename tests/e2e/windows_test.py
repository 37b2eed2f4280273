"""zprava.exe under wine on a private Xvfb: the message box or the program's own dialog for
long notices, their text and place on screen, the ways of dismissing them, the exit status."""

import os
import re
import subprocess
import sys
import time
import unittest

from desktop import VirtualDesktop
from harness import CAPTION, NOT_FOUND, NoticeFolder, header_dates

EXE = WINDOW_TEXT = None
SCREENSHOTS = os.environ.get("ZPRAVA_SCREENSHOTS", "/tmp/zprava-screenshots")


def wine_works():
    try:
        started = subprocess.run(["wine", "cmd", "/c", "exit", "0"], capture_output=True,
                                 timeout=300)
        return started.returncode == 0, started.stderr.decode(errors="replace")[-500:]
    except (OSError, subprocess.TimeoutExpired) as error:
        return False, str(error)


class WineDesktop(unittest.TestCase):
    """A private Xvfb for wine's windows, with no wine server left from an earlier run, which
    would carry its programs and state into this one."""

    @classmethod
    def setUpClass(cls):
        subprocess.run(["wineserver", "-k"], capture_output=True, timeout=60)
        works, why = wine_works()
        if not works:
            raise unittest.SkipTest(f"wine cannot start here, so zprava.exe was built but not run: {why}")
        cls.desktop = VirtualDesktop()

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], capture_output=True, timeout=60)
        cls.desktop.close()

    def env(self):
        return {**os.environ, "DISPLAY": self.desktop.name}


class WindowsMessageBox(WineDesktop):
    def show(self, folder):
        process = subprocess.Popen(["wine", EXE], cwd=folder.path, env=self.env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        window = self.desktop.wait_for_window(CAPTION, timeout=60)
        return process, window, self.dialog_text()

    def dialog_text(self):
        shown = subprocess.run(["wine", WINDOW_TEXT, CAPTION], env=self.env(), capture_output=True,
                               timeout=60)
        self.assertEqual(shown.returncode, 0, "the dialog's text could not be read")
        # The text as the dialog holds it, with Windows' CR LF line ends, then
        # the icon and the screen rectangles of the dialog, its first line and OK.
        text, details = shown.stdout.decode("utf-8").split("\nicon: ", 1)
        icon, *rectangles = details.splitlines()
        self.assertEqual(icon, "yes")
        self.bounds = {name: [int(n) for n in numbers.split()]
                       for name, numbers in (r.split(": ") for r in rectangles)}
        return text

    def body_after(self, window, key, holds):
        """The body once `key`, pressed in it, has made it hold what `holds` accepts."""
        self.desktop.press(window, key)
        return self.body_holding(holds)

    def body_holding(self, holds):
        """The body once it holds what `holds` accepts: the dialog gives its control the
        text around the place shown first, and the rest in pieces."""
        deadline = time.monotonic() + 20
        while True:
            body = self.dialog_text().split("\r\n", 1)[1]
            if holds(body) or time.monotonic() > deadline:
                return body
            time.sleep(0.2)

    def assertOnScreen(self, *names):
        for name in names:
            left, top, right, bottom = self.bounds[name]
            self.assertTrue(0 <= left < right <= self.desktop.width and
                            0 <= top < bottom <= self.desktop.height, (name, self.bounds[name]))

    def dismiss(self, process, window, status, key="Return"):
        self.desktop.press(window, key)
        start = time.monotonic()
        self.assertEqual(process.wait(timeout=30), status)
        self.assertLess(time.monotonic() - start, 10)

    def test_notice(self):
        with NoticeFolder("Dobrý den; kolegové,\"porada, 9:00\"\r\n") as folder:
            process, window, text = self.show(folder)
            self.assertIn(text, [f"Zpráva: {d}\r\nDobrý den, kolegové\r\nporada, 9:00"
                                 for d in header_dates("cs_CZ.UTF-8")])
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "windows-notice.png"))
            self.dismiss(process, window, 0)

    def test_windows_1250_file(self):
        with NoticeFolder(b"P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2") as folder:
            process, window, text = self.show(folder)
            self.assertTrue(text.endswith("\r\nPříliš žluťoučký kůň"), text)
            self.dismiss(process, window, 0)

    def test_not_found_notice(self):
        with NoticeFolder() as folder:
            process, window, text = self.show(folder)
            self.assertIn(text, [f"Zpráva: {d}\r\n{NOT_FOUND}"
                                 for d in header_dates("cs_CZ.UTF-8")])
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "windows-not-found.png"))
            self.dismiss(process, window, 1)

    def test_long_notice_fits_the_screen(self):
        lines = [f"Řádek {n}: Příliš žluťoučký kůň úpěl ďábelské ódy" for n in range(1, 5001)]
        with NoticeFolder("\r\n".join(lines).encode("cp1250")) as folder:
            process, window, text = self.show(folder)
            header = text.split("\r\n", 1)[0]
            self.assertIn(header, [f"Zpráva: {d}" for d in header_dates("cs_CZ.UTF-8")])
            body = self.body_holding(lambda b: b == "\r\n".join(lines))
            self.assertTrue(body == "\r\n".join(lines), body[:200] + " … " + body[-200:])
            self.assertOnScreen("window", "first line", "ok")
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "windows-long-notice.png"))
            self.dismiss(process, window, 0)

    def test_long_lines_wrap_at_words(self):
        # 40,000 characters in twenty lines: the control wraps no line of it
        # itself, it is given rows.
        words = "Příliš žluťoučký kůň úpěl ďábelské ódy".split()
        line = " ".join(words[i % len(words)] for i in range(300))
        lines = [f"{n} {line}" for n in range(20)]
        lines[-1] += " x" * ((40_000 - len("\r\n".join(lines))) // 2)
        with NoticeFolder("\r\n".join(lines)) as folder:
            process, window, _ = self.show(folder)
            body = self.body_holding(lambda b: b.replace("\r\r\n", "") == "\r\n".join(lines))
            self.assertEqual(self.bounds["body scrolls sideways"], [0])
            self.assertGreater(self.bounds["body lines"][0], 10 * len(lines))
            # Soft line ends (CR CR LF) between rows, each row ended at a word.
            self.assertEqual(body.replace("\r\r\n", ""), "\r\n".join(lines))
            rows = [shown.split("\r\r\n") for shown in re.split(r"(?<!\r)\r\n", body)]
            self.assertEqual(sum(map(len, rows)), self.bounds["body lines"][0])
            # Every row but a line's last ends at a word and is nearly as full
            # as the widest.
            widest = max(len(row) for line_rows in rows for row in line_rows)
            for row in (row for line_rows in rows for row in line_rows[:-1]):
                self.assertTrue(row.endswith(" ") and len(row) > 0.8 * widest, row)
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "windows-long-lines.png"))
            self.dismiss(process, window, 0)

    def test_huge_notice_is_read_to_its_end_and_back(self):
        # About 600,000 code units: more than the edit control is given at once.
        lines = [f"Řádek {n}: Příliš žluťoučký kůň úpěl ďábelské ódy" for n in range(1, 11_501)]
        first, last = lines[0] + "\r\n", "\r\n" + lines[-1]
        with NoticeFolder("\r\n".join(lines).encode("cp1250")) as folder:
            process, window, text = self.show(folder)
            body = text.split("\r\n", 1)[1]
            self.assertTrue(body.startswith(first), body[:200])
            self.assertNotIn(last, body)
            self.assertOnScreen("window", "first line", "ok")
            # The body has the focus, as a long view does on every backend.
            body = self.body_after(window, "ctrl+End", lambda b: b.endswith(last))
            self.assertTrue(body.endswith(last), body[-200:])
            self.assertNotIn(first, body)
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "windows-huge-notice-end.png"))
            body = self.body_after(window, "ctrl+Home", lambda b: b.startswith(first))
            self.assertTrue(body.startswith(first), body[:200])
            self.dismiss(process, window, 0)

    def test_escape_and_the_close_control_dismiss_both_kinds(self):
        for notice in ("Krátká zpráva", "\r\n".join(["Dlouhá zpráva"] * 2000)):
            for way in ("Escape", "close"):
                with self.subTest(lines=notice.count("\n") + 1, way=way), \
                        NoticeFolder(notice) as folder:
                    process, window, _ = self.show(folder)
                    if way == "close":
                        self.desktop.close_window(window)
                        self.assertEqual(process.wait(timeout=30), 0)
                    else:
                        self.dismiss(process, window, 0, key=way)


if __name__ == "__main__":
    EXE, WINDOW_TEXT = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main(verbosity=2)
