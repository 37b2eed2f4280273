"""What Orca, the screen reader, says of the dialog: the same keys pressed on zprava and on GTK's
own message dialog with a read-only text view holding the same text, side by side in one run,
the speech read from Orca's debug log."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import KEYBOARD_QUIET, ensure_dbus_session
from harness import NoticeFolder, base_environment, header_dates, sanitized
from screen_reader import SpokenDesktop

BINARY = None
LOCALE = "cs_CZ.UTF-8"
REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference_text_view.py")
# Orca's say all, in its desktop layout.
SAY_ALL = "KP_Add"
# Its flat review there: the line, word and character before, at and after the review's place
# on the keypad's rows, and with Orca's modifier, the top and bottom lines of the window.
REVIEW = {"previous line": "KP_Home", "line": "KP_Up", "next line": "KP_Page_Up",
          "previous word": "KP_Left", "word": "KP_Begin", "next word": "KP_Right",
          "previous char": "KP_End", "char": "KP_Down", "next char": "KP_Next",
          "bottom line": "Insert+KP_Page_Up"}


def lines(first, last):
    return [f"Řádek {n}, text číslo {n}" for n in range(first, last + 1)]


def notice_of(text_lines):
    """The notice file that shows `text_lines`: a comma is written as a semicolon."""
    return "\r\n".join(line.replace(",", ";") for line in text_lines)


class ScreenReaderCases(unittest.TestCase):
    speaker = None

    def setUp(self):
        self.fresh_speaker()

    def fresh_speaker(self):
        """A desktop with an Orca of its own: say all runs on past any key here, with speech
        going nowhere, and an Orca left saying all of a dialog that has gone may not recover."""
        if self.speaker is not None:
            self.speaker.close()
        self.speaker = SpokenDesktop()
        self.addCleanup(self.speaker.close)

    def open(self, argv, cwd, focused):
        """Starts a dialog and returns it with what Orca said as it came up, up to and after
        presenting the `focused` role ("push button", "text")."""
        process, mark = self.speaker.launch(argv, cwd, base_environment(LANG=LOCALE))
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        self.speaker.wait_for(lambda: focused in "".join(self.speaker.utterances(mark)), 90,
                              f"Orca did not present {argv[-1]}'s {focused}")
        return process, self.speaker.settle(mark)

    def open_zprava(self, folder, focused="text"):
        return self.open([BINARY], folder.path, focused)

    def reference_argv(self, header, body_lines):
        body = tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False)
        self.addCleanup(os.unlink, body.name)
        with body:
            body.write("\n".join(body_lines))
        return ["/usr/bin/python3", REFERENCE, header, body.name]

    def open_reference(self, header, body_lines):
        return self.open(self.reference_argv(header, body_lines), tempfile.gettempdir(), "text")

    def presented_whole(self, argv, cwd, expected, seconds=5.0):
        """Opens a dialog and tells whether Orca said all of `expected` of it within `seconds`,
        as a user hears a dialog presented rather than only its focus; then ends it."""
        process, mark = self.speaker.launch(argv, cwd, base_environment(LANG=LOCALE))
        try:
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                said = " ".join(self.speaker.utterances(mark))
                if all(part in said for part in expected):
                    return True
                time.sleep(0.05)
            return False
        finally:
            process.kill()
            process.wait()
            time.sleep(1.0)  # for Orca to hear that the dialog has gone

    def keys(self, keys):
        """What Orca said after each key."""
        return [(key, self.speaker.settle(self.speaker.press(key))) for key in keys]

    def end(self, process):
        time.sleep(KEYBOARD_QUIET)
        self.speaker.press("Return")
        self.assertEqual(process.wait(timeout=10), 0)

    def say_all(self, seconds):
        """Orca's say all from the caret for a while: what it handed to speech and when it began."""
        mark = self.speaker.press(SAY_ALL)
        pressed = time.monotonic()
        self.speaker.wait_for(lambda: self.speaker.said_all(mark), 30, "say all said nothing")
        first = time.monotonic() - pressed
        time.sleep(seconds)
        return self.speaker.said_all(mark), first

    def keys_in_both(self, text, keys, further=lambda: None):
        """What Orca says of `keys` in the reference and then in zprava, each opened on `text`
        with the caret three lines down; `further` runs in zprava before it ends."""
        process, _ = self.open_reference(self.header(), text)
        self.keys(["Down", "Down", "Down"])
        reference = self.keys(keys)
        self.end(process)
        self.fresh_speaker()
        with NoticeFolder(notice_of(text)) as folder:
            process, _ = self.open_zprava(folder)
            self.keys(["Down", "Down", "Down"])
            ours = self.keys(keys)
            more = further()
            self.end(process)
        return reference, ours, more

    def header(self):
        return "Zpráva: " + header_dates(LOCALE)[0]

    def test_short_notice_is_read_whole_as_it_opens(self):
        text = lines(1, 3)
        expected = ["alert Tibrel.", " ".join([self.header()] + text) + ".", "OK push button."]
        self.assertEqual(self.opening_speech(text), expected)

    def opening_speech(self, text):
        with NoticeFolder(notice_of(text)) as folder:
            process, ours = self.open_zprava(folder, focused="push button")
            time.sleep(KEYBOARD_QUIET)
            self.speaker.press("Return")
            self.assertEqual(process.wait(timeout=10), 0)
        return [" ".join(utterance.split()) for utterance in ours]

    def test_every_opening_is_presented_under_load(self):
        # With one Orca left running and every core busy, dialogs opened in turn. The window
        # manager may activate the dialog before the toolkit's bridge to Orca has heard from the
        # registry that a screen reader listens; what the widgets said until then is lost, and
        # Orca presented only the focus, or nothing. GTK's own dialog has the same race, rarely
        # lost, and shows what the machine allows. bench/README.md has a longer count.
        text = lines(1, 6000)
        expected = ["alert Tibrel", self.header(), "Řádek 1, text číslo 1"]
        theirs = self.reference_argv(self.header(), text)
        openings = 6
        busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"])
                for _ in range(os.cpu_count() or 2)]
        ours = reference = 0
        try:
            with NoticeFolder(notice_of(text)) as folder:
                for _ in range(openings):  # in turn, so that both see the same load
                    ours += self.presented_whole([BINARY], folder.path, expected)
                    reference += self.presented_whole(theirs, tempfile.gettempdir(), expected)
        finally:
            for loop in busy:
                loop.kill()
                loop.wait()
        print(f"\npresented whole under load: zprava {ours}/{openings}, "
              f"GtkMessageDialog {reference}/{openings}", file=sys.stderr)
        self.assertGreaterEqual(ours, reference)
        self.assertEqual(ours, openings)

    def test_long_notice_is_read_as_a_text_view_is(self):
        text = lines(1, 6000)
        keys = ["Tab", "Tab", "Down", "Down", "ctrl+End", "Up", "shift+Down", "ctrl+Home",
                "Right", "Right", "ctrl+Right", "ctrl+Right", "ctrl+Left", "shift+Right", "Left",
                "ctrl+a", "Down"]
        process, reference_open = self.open_reference(self.header(), text)
        reference = self.keys(keys)
        self.end(process)
        with NoticeFolder(notice_of(text)) as folder:
            process, ours_open = self.open_zprava(folder)
            ours = self.keys(keys)
            # A page is as many lines as the view shows, which is not the reference's.
            paged = self.keys(["ctrl+Home", "Page_Down", "Page_Up"])
            self.end(process)
        # Heard as it opens: the header, then the body, which has focus, and its first line.
        self.assertEqual(ours_open, ["alert Tibrel.", self.header() + ".", "read only text.",
                                     "Řádek 1, text číslo 1."])
        self.assertEqual(ours_open[2:], reference_open[2:])
        for (key, theirs), (_, mine) in zip(reference, ours):
            with self.subTest(key=key):
                self.assertEqual(mine, theirs)
        said = dict(ours[:7])
        self.assertEqual(said["Tab"], ["read only text.", "Řádek 1, text číslo 1."])
        self.assertEqual(said["ctrl+End"], ["Řádek 6000, text číslo 6000"])
        self.assertEqual(said["Up"], ["Řádek 5999, text číslo 5999"])
        self.assertRegex(paged[1][1][0], r"^Řádek [1-9][0-9]+, text číslo [0-9]+$")
        self.assertEqual(paged[2][1], ["Řádek 1, text číslo 1"])

    def test_flat_review_reads_the_lines_on_screen_in_turn(self):
        # Orca's review finds the lines on screen by where their characters are, from the text's
        # extents, and goes from line to line, word to word and character to character.
        text = lines(1, 6000)
        review = ["line", "previous line", "word", "next word", "previous word", "char",
                  "next char", "previous char", "next line", "previous line", "previous line"]
        keys = [REVIEW[step] for step in review]
        def further():
            top = self.keys([REVIEW["previous line"]] * 2)
            return top, self.keys([REVIEW["bottom line"], REVIEW["previous line"],
                                   REVIEW["previous line"], REVIEW["next line"],
                                   REVIEW["next line"]])

        reference, ours, (top, bottom) = self.keys_in_both(text, keys, further)
        self.assertEqual([said for _, said in reference[:3]],
                         [["Řádek 4, text číslo 4"], ["Řádek 3, text číslo 3"], ["Řádek "]])
        for step, (_, theirs), (_, mine) in zip(review, reference, ours):
            with self.subTest(step=step):
                self.assertEqual(mine, theirs)
        # Past the first line on screen the review leaves the view. The reference's first line
        # lies level with its scroll bar's top, so its review reaches the bar instead of that
        # line: its frame and margin, not its text, differ.
        self.assertEqual([said for _, said in top],
                         [["Řádek 1, text číslo 1"], ["vertical scroll bar 0 percent."]])
        # From the bottom of the window, OK, the lines above it are the view's last ones on screen
        # (the last one drawn may show only its top), in turn. The reference's text view places
        # lines scrolled below it beside the OK button, and so has the review read them.
        said = [s for _, s in bottom]
        self.assertEqual(said[0], ["OK"])
        self.assertRegex(said[1][0], r"^Řádek [0-9]+, text číslo [0-9]+$")
        last = int(said[1][0].split(",")[0].split()[1])
        self.assertGreater(last, 10)
        self.assertEqual(said[1:], [[f"Řádek {last}, text číslo {last}"],
                                    [f"Řádek {last - 1}, text číslo {last - 1}"],
                                    [f"Řádek {last}, text číslo {last}"], ["OK"]])

    def test_selections_are_announced_as_a_text_view_s(self):
        # Orca names a selection made or dropped by a key after the key ("document selected from
        # cursor position"), when it hears of the caret's move first, as a text view tells it.
        text = lines(1, 6000)
        keys = ["ctrl+shift+End", "ctrl+shift+Home", "Down", "shift+Page_Down", "shift+Page_Up",
                "Right", "shift+End", "ctrl+c", "shift+Home"]
        reference, ours, copied = self.keys_in_both(
            text, keys, lambda: self.speaker.desktop.clipboard())
        self.assertEqual(reference[0][1][0], "document selected from cursor position")
        for (key, theirs), (_, mine) in zip(reference, ours):
            with self.subTest(key=key):
                # Orca says a selection's message again only after a key's release has come
                # between the caret's move and the selection's change, as it may in either.
                self.assertEqual(once(mine), once(theirs))
        self.assertEqual(copied, "ádek 5, text číslo 5")

    def test_say_all_reads_on_from_the_caret(self):
        text = lines(1, 6000)
        process, _ = self.open_reference(self.header(), text)
        reference, _ = self.say_all(3)
        self.end(process)
        self.fresh_speaker()
        with NoticeFolder(notice_of(text)) as folder:
            process, _ = self.open_zprava(folder)
            ours, _ = self.say_all(3)
            self.end(process)
        self.assertGreater(len(reference), 5)
        self.assertEqual(ours[:5], reference[:5])
        self.assertTrue(ours[0].startswith("Řádek 1"), ours[0])

    @unittest.skipIf(sanitized(), "a sanitized build reads 100 MB too slowly for a key's wait")
    def test_huge_notice_is_read_at_once_and_never_whole(self):
        count = 3_800_000  # about 100 MB
        text_ends = lines(1, 2000) + lines(count - 1999, count)
        process, reference_open = self.open_reference(self.header(), text_ends)
        reference = self.keys(["ctrl+End", "Up", "ctrl+Home"])
        self.end(process)
        with NoticeFolder() as folder:
            with open(os.path.join(folder.path, "Zprava.ini"), "w", encoding="utf-8") as f:
                for first in range(1, count + 1, 100_000):
                    f.write(notice_of(lines(first, min(count, first + 99_999))) + "\r\n")
            started = time.monotonic()
            process, ours_open = self.open_zprava(folder)
            opened = time.monotonic() - started
            grown_from = resident_peak(process.pid)
            ours = self.keys(["ctrl+End", "Up", "ctrl+Home"])
            # All of it selected: Orca asks for all the selected text, more than D-Bus carries.
            selected = self.keys(["ctrl+a", "ctrl+Home"])
            said, first_speech = self.say_all(3)
            grown = resident_peak(process.pid) - grown_from
            self.end(process)
        self.assertEqual(ours_open[2:], reference_open[2:])
        self.assertEqual(ours, reference)
        self.assertEqual(selected[0][1], ["entire document selected"])
        self.assertEqual(selected[1][1][0], "Text unselected.")
        self.assertEqual(said[0].strip(), "Řádek 1, text číslo 1")
        # Nothing the screen reader asked for took a copy of the notice, or anything near it.
        self.assertLess(grown, 32 << 20)
        print(f"\n100 MB notice: read out {opened:.1f} s after launch; say all spoke "
              f"{first_speech:.2f} s after the key; the dialog grew {grown >> 20} MiB",
              file=sys.stderr)


def once(said):
    """What was said, with an utterance said again at once said once."""
    return [u for n, u in enumerate(said) if n == 0 or said[n - 1] != u]


def resident_peak(pid):
    """The most memory the process has held, in bytes."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmHWM")


if __name__ == "__main__":
    ensure_dbus_session()
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
