"""The notice at login on X11 under real window managers: keys typed for another window do not
answer it, and it is never lost behind another window without a trace."""

import os
import shutil
import subprocess
import sys
import threading
import time
import unittest

from Xlib import Xutil

from desktop import KEYBOARD_QUIET, VirtualDesktop
from harness import CAPTION, NoticeFolder, base_environment, sanitized

BINARY = None
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--config-file", "/dev/null"],
    "xfwm4": ["xfwm4", "--compositor=off"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
}
# Words, spaces and Returns, typed at a typist's pace: a second before the notice appears, and
# on for a second and a half after.
TYPING = ["meeting ", "at ", "nine\n", "see ", "you ", "there\n", "ok ", "thanks\n"]


class LoginCases:
    """One window manager's desktop, with an xterm the user is typing into."""

    manager = None

    def setUp(self):
        self.desktop = VirtualDesktop()
        self.addCleanup(self.desktop.close)
        self.env = base_environment(LC_ALL="C.UTF-8", **self.desktop.environment())
        self.folder = NoticeFolder("Porada v 9:00; ve třetím patře.")
        self.addCleanup(self.folder.__exit__)

    def start(self, argv, log=subprocess.DEVNULL):
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def start_window_manager(self):
        """The window manager, what it logs kept in self.log."""
        self.log = os.path.join(self.folder.path, "window-manager.log")
        with open(self.log, "w") as log:
            self.start(WINDOW_MANAGERS[self.manager], log)
        self.wait_until(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK"),
                        f"{self.manager} did not start")

    def open_xterm(self, title):
        self.start(["xterm", "-title", title, "-e", "cat"])
        window = self.desktop.wait_for_window(title)
        self.wait_until(lambda: self.active() == window, f"{title} did not get the focus")
        return window

    def launch(self):
        """The notice; its window once it is on screen."""
        self.notice = subprocess.Popen([BINARY], cwd=self.folder.path, env=self.env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.addCleanup(self.notice.wait)
        self.addCleanup(self.notice.kill)
        return self.desktop.wait_for_window(CAPTION)

    def root_property(self, name):
        value = self.desktop.x.screen().root.get_full_property(
            self.desktop.x.intern_atom(name), 0)
        return value.value[0] if value is not None and len(value.value) else 0

    def active(self):
        return self.root_property("_NET_ACTIVE_WINDOW")

    def states(self, window):
        value = self.desktop.x.create_resource_object("window", window).get_full_property(
            self.desktop.x.intern_atom("_NET_WM_STATE"), 0)
        return {self.desktop.x.get_atom_name(atom) for atom in (value.value if value else [])}

    def urgent(self, window):
        hints = self.desktop.x.create_resource_object("window", window).get_wm_hints()
        return hints is not None and bool(hints.flags & Xutil.UrgencyHint)

    def wait_until(self, holds, what, timeout=15):
        deadline = time.monotonic() + timeout
        while not holds():
            if time.monotonic() > deadline:
                raise AssertionError(what)
            time.sleep(0.05)

    def assert_one_key_ends_it(self, notice, key):
        self.wait_until(lambda: self.active() == notice, "the notice does not have the focus")
        time.sleep(KEYBOARD_QUIET)  # the reader looks at it first
        pressed = time.monotonic()
        self.desktop.xdotool("key", key)
        self.assertEqual(self.notice.wait(timeout=5), 0)
        if not sanitized():  # whose leak check at exit takes about a second
            self.assertLess(time.monotonic() - pressed, 0.2)

    def test_typing_into_another_window_does_not_answer_it(self):
        self.start_window_manager()
        self.open_xterm("Work")
        stop = threading.Event()

        def typist():
            words = 0
            while not stop.is_set():
                self.desktop.xdotool("type", "--delay", "75", TYPING[words % len(TYPING)])
                words += 1

        typing = threading.Thread(target=typist)
        typing.start()
        self.addCleanup(typing.join)
        self.addCleanup(stop.set)
        time.sleep(1.0)
        notice = self.launch()
        time.sleep(1.5)  # typing on after the notice took the keyboard
        stop.set()
        typing.join()
        self.assertIsNone(self.notice.poll(), "the typing answered the notice")
        self.assert_one_key_ends_it(notice, "Return")

    def test_one_key_ends_it_without_typing(self):
        self.start_window_manager()
        self.open_xterm("Work")
        for key in ("Return", "Escape"):
            with self.subTest(key=key):
                self.assert_one_key_ends_it(self.launch(), key)

    def test_in_the_taskbar_and_asks_for_attention_when_covered(self):
        self.start_window_manager()
        notice = self.launch()
        self.wait_until(lambda: self.active() == notice, "the notice did not get the focus")
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", self.states(notice))
        self.wait_until(lambda: not self.urgent(notice), "urgent although it has the focus")
        self.open_xterm("Later")
        self.wait_until(lambda: self.urgent(notice), "no urgency hint while covered")
        with open(self.log) as log:  # mutter names a request for the focus without a time
            self.assertNotIn("timestamp of 0", log.read())

    def test_focused_when_the_window_manager_starts_after_it(self):
        notice = self.launch()
        time.sleep(0.5)
        self.start_window_manager()
        self.assert_one_key_ends_it(notice, "Return")


def suite_for(manager):
    missing = [tool for tool in (WINDOW_MANAGERS[manager][0], "xterm", "Xvfb", "xdotool")
               if shutil.which(tool) is None]
    return unittest.skipIf(missing, f"no {', '.join(missing)} here")(
        type(f"Login_{manager}", (LoginCases, unittest.TestCase), {"manager": manager}))


for _manager in WINDOW_MANAGERS:
    globals()[f"Login_{_manager}"] = suite_for(_manager)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
