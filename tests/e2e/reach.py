"""How far rows of text reach across a view, read off the screen: the long view's rows beside those
of GTK's own text view wrapping words (and characters where a word is too long) at the same width."""

import random
import subprocess
import time

WORDS = ("a v na je se to že s z o do pro ve by jak ale jsou k od po už bude den úkolů "
         "otevřených porada kolegové zpráva oddělení smlouvy dodavatel harmonogram připomínky "
         "rozpočet schůzka zítra odpoledne dokumentace zasedací místnosti vyúčtování požadavky "
         "projektu řešení přílohy čtvrtletí výsledky kancelář příští týden prosím ověřte údaje "
         "termín odevzdání vedoucí pracoviště hospodaření účetní závěrky").split()


def czech_paragraphs(count=400, words=60, seed=32):
    """Long paragraphs of ordinary Czech words, one a line."""
    rng = random.Random(seed)
    return [" ".join(rng.choice(WORDS) for _ in range(words)) + "." for _ in range(count)]


# A dialog holding a text view of the given size that wraps as a text editor does: the yardstick.
REFERENCE = """
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
width, height = int(sys.argv[1]), int(sys.argv[2])
with open(sys.argv[3], encoding="utf-8") as f:
    body = f.read()
window = Gtk.Window(title="Reference")
view = Gtk.TextView(editable=False, cursor_visible=False, wrap_mode=Gtk.WrapMode.WORD_CHAR)
view.get_buffer().set_text(body)
scrolled = Gtk.ScrolledWindow(hscrollbar_policy=Gtk.PolicyType.NEVER,
                              vscrollbar_policy=Gtk.PolicyType.EXTERNAL)
scrolled.set_size_request(width, height)
scrolled.add(view)
window.add(scrolled)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def ink_rows(gray, width, height, threshold=128):
    """(top, bottom, rightmost ink column) of each band of scanlines holding dark pixels; bands
    much lower than the others (accents standing apart) are left out."""
    bands, top, right = [], None, -1
    for y in range(height + 1):
        line = gray[y * width:(y + 1) * width] if y < height else b""
        ink = [x for x, v in enumerate(line) if v < threshold]
        if ink:
            top = y if top is None else top
            right = max(right, ink[-1])
        elif top is not None:
            bands.append((top, y, right))
            top, right = None, -1
    tallest = max((b - t for t, b, _ in bands), default=0)
    return [band for band in bands if band[1] - band[0] > tallest * 0.4]


def grab_gray(display, x, y, width, height):
    """The screen's pixels in a rectangle, one byte of grey each."""
    return subprocess.run(["import", "-display", display, "-window", "root", "-crop",
                           f"{width}x{height}+{x}+{y}", "-colorspace", "Gray", "-depth", "8",
                           "gray:-"], check=True, capture_output=True, timeout=30).stdout


def settled_gray(display, x, y, width, height, timeout=10.0):
    """The rectangle once drawn: two grabs alike that hold ink."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        gray = grab_gray(display, x, y, width, height)
        if gray == last and min(gray, default=255) < 128:
            return gray
        last = gray
        time.sleep(0.2)
    raise AssertionError("the text was not drawn")


def reaches(display, box, text_left, text_width):
    """How far each row's ink reaches across the text's width, from its left edge, as a share;
    box is the rectangle (x, y, width, height) to look in, in the screen's pixels."""
    x, y, width, height = box
    gray = settled_gray(display, x, y, width, height)
    return [(right - text_left + 1) / text_width for _, _, right in ink_rows(gray, width, height)]


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2
