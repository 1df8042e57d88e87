"""The SDL window on a real (virtual) X display, driven by the probe program: the picture
in the window and in the Ctrl+F5 file, the key pairs, pointer motion at the window's scale
(captured and not), buttons in polls of their own, a click that acts at once while the
mouse is free, capture by Ctrl+F10 (or, as the settings may say, by a click; never by the
focus) and release, the close box."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# The title ends with the mouse state; the data folder stands before it.
CAPTURED = " - mouse captured, Ctrl+F10 releases"
FREE = " - Ctrl+F10 captures the mouse"
FREE_CLICK = " - click to capture the mouse"

# Default palette as 8-bit channels (gun level x 17), colour numbers 0-15.
LEVELS = [(0, 0, 0), (0, 0, 7), (7, 0, 0), (7, 0, 7), (0, 7, 0), (0, 7, 7), (7, 7, 0),
          (7, 7, 7), (4, 4, 4), (0, 0, 15), (15, 0, 0), (15, 0, 15), (0, 15, 0), (0, 15, 15),
          (15, 15, 0), (15, 15, 15)]
RGB = [tuple(17 * v for v in lv) for lv in LEVELS]

# The probe's crosshair: rows 0-6 and 8-14 have column 7, row 7 columns 0-14; hot spot 8, 8.
CROSS = {(7, r) for r in range(15) if r != 7} | {(c, 7) for c in range(15)}


def expected_screen(pointer):
    """The probe's 16 colour bars with the pointer drawn over them, as the window shows it."""
    rows = []
    for y in range(400):
        row = bytearray()
        for x in range(640):
            row += bytes(RGB[x // 40])
        rows.append(row)
    if pointer is not None:
        px, py = pointer
        ox, oy = px - 8, py - 8
        ink = {(ox + c, oy + r) for c, r in CROSS}
        edge = {(x + dx, y + dy) for x, y in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
        for x, y in edge - ink:
            if 0 <= x < 640 and 0 <= y < 400:
                rows[y][3 * x:3 * x + 3] = b"\x00\x00\x00"
        for x, y in ink:
            if 0 <= x < 640 and 0 <= y < 400:
                rows[y][3 * x:3 * x + 3] = b"\xff\xff\xff"
    return rows


def scaled_rows(rows, scale):
    out = []
    for row in rows:
        wide = bytearray()
        for x in range(0, len(row), 3):
            wide += bytes(row[x:x + 3]) * scale
        out.extend([bytes(wide)] * scale)
    return out


def first_difference(pic, want_rows):
    for y, want in enumerate(want_rows):
        if pic.rows[y] != want:
            for x in range(pic.width):
                if pic.pixel(x, y) != tuple(want[3 * x:3 * x + 3]):
                    return (x, y, pic.pixel(x, y), tuple(want[3 * x:3 * x + 3]))
    return None


def events(app, start, kind):
    """The probe's report lines of one kind since line `start`, as tuples of fields."""
    out = []
    for line in app.output()[start:]:
        f = line.split()
        if f and f[0] == kind:
            out.append(tuple(f[1:]))
    return out


def last_position(app):
    moves = events(app, 0, "mouse")
    return (int(moves[-1][3]), int(moves[-1][4])) if moves else None


def sync(app):
    """Types a marker key (F12) and waits until the probe reports it: the X server keeps
    the order of events, so everything sent before has been handled."""
    start = len(app.output())
    app.key("F12")
    app.wait_line(r"^key \d+ 1B 00", start)


def main():
    probe = os.environ.get("KORV_E2E_PROBE")
    if not probe or not os.path.exists(probe):
        print("KORV_E2E_PROBE does not name the probe program")
        return 1
    probe = os.path.abspath(probe)
    check = harness.Checks()
    with harness.Display(1280, 1024) as d, harness.temp_folder() as tmp, \
            d.start([probe], cwd=tmp) as app:
        app.wait_line("^ready")
        app.wait_window()
        _, _, w, h = app.geometry()
        check.equal((w, h), (1280, 800), "window at twice 640 x 400 on a 1280 x 1024 desktop (sharp: the largest 16:10 size)")
        sync(app)  # the focus has arrived with the keys before the marker
        check.that(app.title().endswith(FREE),
                   "focus alone does not capture the mouse, the title says so: %r" % app.title())

        # Keys: the (key code, character code) pairs that reach the keyboard buffer.
        table = [
            ("Up", "3A 00"), ("Left", "3B 00"), ("Right", "3C 00"), ("Down", "3D 00"),
            ("Next", "36 00"), ("Prior", "37 00"), ("Insert", "38 00"), ("Delete", "39 00"),
            ("F12", "1B 00"), ("Escape", "00 1B"), ("Return", "1C 0D"), ("KP_Enter", "1C 0D"),
            ("BackSpace", "0E 08"), ("Tab", "0F 09"), ("ctrl+a", "20 01"), ("ctrl+x", "20 18"),
            # Undo and redo: codes of their own, no control code.
            ("ctrl+z", "90 00"), ("ctrl+y", "91 00"), ("ctrl+shift+z", "91 00"),
            ("t", "20 74"), ("shift+t", "20 54"), ("5", "20 35"), ("exclam", "20 21"),
            ("space", "20 20"), ("bracketleft", "20 5B"),
            ("Home", "3E 00"), ("End", "3F 00"), ("F3", "64 00"),
            # The keypad with Num Lock off gives the keys printed on it.
            ("KP_Up", "3A 00"), ("KP_Left", "3B 00"), ("KP_Right", "3C 00"), ("KP_Down", "3D 00"),
            ("KP_Next", "36 00"), ("KP_Prior", "37 00"), ("KP_Home", "3E 00"), ("KP_End", "3F 00"),
            ("KP_Insert", "38 00"), ("KP_Delete", "39 00"),
        ]
        for keyname, want in table:
            start = len(app.output())
            app.key(keyname)
            m = app.wait_line(r"^key \d+ ", start)
            got = " ".join(m.string.split()[2:])
            check.equal(got, want, "key " + keyname)
        start = len(app.output())
        app.type("Ab9#")
        harness.wait_until(lambda: len(events(app, start, "key")) >= 4, "four typed keys")
        check.equal([k[2] for k in events(app, start, "key")], ["41", "62", "39", "23"],
                    "typed text arrives as its character codes, in order")
        start = len(app.output())
        app.click(1)  # free: the program's at once, and the mouse stays free
        app.key("ctrl+F10")
        harness.wait_until(lambda: app.title().endswith(CAPTURED), "the capture by Ctrl+F10")
        app.key("ctrl+F10")
        harness.wait_until(lambda: app.title().endswith(FREE), "the release")
        app.key("F5", "F10")
        app.key("Up")
        app.wait_line(r"^key \d+ 3A", start)
        check.equal([k[1:] for k in events(app, start, "key")], [("3A", "00")],
                    "Ctrl+F10 and unbound function keys give no key to the program")
        check.equal([(e[1], e[2]) for e in events(app, start, "mouse") if e[1] != "1"],
                    [("2", "0001"), ("4", "0000")],
                    "the click on the free window is the program's, press and release")
        app.key("ctrl+Escape")
        app.wait_line(r"^key \d+ 00 1B", start)

        # A delay keeps taking keys: typed during it, they wait in the buffer at its end.
        start = len(app.output())
        app.key("asciitilde")
        app.wait_line("^delay$", start)
        app.type("xyz")
        m = app.wait_line(r"^delay over, (\d+) keys waiting", start)
        check.equal(int(m.group(1)), 3, "the three keys typed during a delay are in the buffer")
        sync(app)
        check.equal([k[2] for k in events(app, start, "key")], ["7E", "78", "79", "7A", "00"],
                    "and arrive in order afterwards (then the F12 marker)")

        # Motion while not captured: the pointer is the pixel under the desktop's; at scale
        # 2, two desktop pixels are one screen pixel.
        app.move_to(160 + 500, 200 + 300)
        app.move_to(160 + 640, 200 + 400)  # the middle of the window
        sync(app)
        x0, y0 = last_position(app)
        start = len(app.output())
        for _ in range(5):
            app.move_rel(4, 0)
        for _ in range(3):
            app.move_rel(0, 1)
        sync(app)
        check.equal(last_position(app), (x0 + 10, y0 + 1),
                    "uncaptured: 20 desktop pixels right, 3 down move 10 right, 1 down")
        app.move_rel(0, 1)  # the kept half pixel and this one make one more
        sync(app)
        check.equal(last_position(app), (x0 + 10, y0 + 2), "the pixel under the desktop's")

        # Ctrl+F10 captures the mouse for the relative feel.
        app.key("ctrl+F10")
        harness.wait_until(lambda: app.title().endswith(CAPTURED), "capture by Ctrl+F10")
        sync(app)

        # Captured: relative motion, then press and release each in a poll of its own.
        x1, y1 = last_position(app)
        start = len(app.output())
        for _ in range(4):
            app.move_rel(-3, 2)
        sync(app)
        check.equal(last_position(app), (x1 - 6, y1 + 4),
                    "captured: 12 left, 8 down move 6 left, 4 down")
        start = len(app.output())
        app.click(1)
        app.click(3)
        sync(app)
        buttons = events(app, start, "mouse")
        check.equal([(b[1], b[2]) for b in buttons],
                    [("2", "0001"), ("4", "0000"), ("8", "0100"), ("16", "0000")],
                    "left press, left release, right press, right release with the button word")
        polls = [b[0] for b in buttons]
        check.equal(len(set(polls)), 4, "each button event arrives in a poll of its own")

        # The wheel: each notch is an event of its own (condition 20h) with the notches in
        # the high byte of AX: towards the operator (button 5) +1, down the lists; away -1.
        start = len(app.output())
        app.click(5)
        app.click(4)
        sync(app)
        wheel = [e for e in events(app, start, "mouse") if int(e[1]) & 0x20]
        check.equal([int(e[1]) for e in wheel], [0x0120, 0xFF20],
                    "a wheel notch down, then one up, reach the pointer driver")
        check.that(all(b[3:] == (str(x1 - 6), str(y1 + 4)) for b in buttons),
                   "button events carry the pointer position")

        # The picture in the window: bars in the palette's colours at level x 17, twice
        # the size, with the white, black-edged crosshair at the driver's position.
        pointer = last_position(app)
        pic = app.grab()
        diff = first_difference(pic, scaled_rows(expected_screen(pointer), 2))
        check.equal(diff, None, "the window shows the planes and the pointer, scaled 2x")

        # Ctrl+F5: the planes only, 640 x 400, numbered files in the pictures folder.
        path, shot = app.screenshot()
        check.equal(os.path.basename(path), "korvlib-0001.png", "first screenshot name")
        check.equal(os.listdir(tmp), [], "nothing written into the program's folder")
        check.equal((shot.width, shot.height), (640, 400), "screenshot size")
        check.equal(first_difference(shot, expected_screen(None)), None,
                    "the screenshot holds the planes in the palette's colours, no pointer")
        path2, _ = app.screenshot()
        check.equal(os.path.basename(path2), "korvlib-0002.png", "second screenshot name")

        # The middle button releases the mouse.
        app.click(2)
        harness.wait_until(lambda: app.title().endswith(FREE), "release by middle button")
        check.that(app.title().endswith(FREE),
                   "the middle button releases the mouse: %r" % app.title())

        # Alt+Enter: full screen and back; no key reaches the program. (Without a window
        # manager the X server does not resize the window, so the switch is read from
        # the window's state as the probe reports it.)
        start = len(app.output())
        app.key("alt+Return")
        app.wait_line("^fullscreen 1", start)
        app.key("alt+Return")
        app.wait_line("^fullscreen 0", start)
        app.key("Down")
        app.wait_line(r"^key \d+ 3D", start)
        check.equal([k[1:] for k in events(app, start, "key")], [("3D", "00")],
                    "Alt+Enter switches full screen on and off and gives no RETURN")

        # The close box is a request, reported to the program; the probe then ends.
        app.close_window()
        app.wait_line("^quit")
        check.equal(app.wait_exit(), 0, "closing the window ends the probe normally")
        unexpected = [l for l in app.errors() if not re.match(r"korvlib: screen written", l)]
        check.equal(unexpected, [], "nothing else on stderr")

        # The old way, as the settings can ask for it: a click captures the mouse and is not
        # passed on; then relative motion.
        os.makedirs(os.path.dirname(d.settings_file()), exist_ok=True)
        with open(d.settings_file(), "w") as f:
            f.write("capture = click\n")
        with d.start([probe], cwd=tmp) as app:
            app.wait_line("^ready")
            app.wait_window()
            sync(app)
            check.that(app.title().endswith(FREE_CLICK),
                       "capture = click: the title says a click captures: %r" % app.title())
            start = len(app.output())
            app.click(1)
            harness.wait_until(lambda: app.title().endswith(CAPTURED), "capture by a click")
            sync(app)
            check.equal([e for e in events(app, start, "mouse") if e[1] != "1"], [],
                        "capture = click: the capturing click gives no button event")
            x1, y1 = last_position(app)
            for _ in range(4):
                app.move_rel(6, -2)
            sync(app)
            check.equal(last_position(app), (x1 + 12, y1 - 4),
                        "capture = click, captured: 24 right, 8 up move 12 right, 4 up")
            app.key("ctrl+F10")
            harness.wait_until(lambda: app.title().endswith(FREE_CLICK), "the release")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
