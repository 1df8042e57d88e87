"""Helpers for the end-to-end scenarios: a virtual X display (Xvfb), with a window manager
(openbox) when asked for, the program under test in a window on it, keys and pointer moves
typed with xdotool, screenshots taken with the program's own Ctrl+F5, PNG files read back,
the window's real pixels grabbed from the X server, and a close request sent as a window
manager would.

Everything started on a display gets a private home folder: its settings
(XDG_CONFIG_HOME) and its pictures folder (XDG_PICTURES_DIR, where Ctrl+F5 writes) are
made for the display and removed with it, so no test reads or writes the real ones.

A scenario looks like:

    with harness.Display() as d, d.start([korvlib], cwd=folder) as app:
        app.wait_window()
        app.key("Down")
        shot = app.screenshot()          # the PNG written by Ctrl+F5
        check.equal(shot.pixel(10, 5), (0, 0, 119), "title band is blue")
    check.finish()

Only python3's standard library is used.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

SKIP = 77
WAIT_S = 30.0  # how long a wait for the program may take before the scenario gives up


_APPS = []  # every program started, for the report when a scenario breaks


def run_scenario(main):
    """Runs a scenario's main(); an exception is reported with the last output of every
    program it started, and counts as a failure."""
    try:
        code = main()
    except SystemExit:
        raise
    except Exception:  # noqa: BLE001 - any break of the scenario is its failure
        traceback.print_exc()
        for app in _APPS:
            print("--- %s (exit %s)" % (app.argv[0], app.proc.poll()))
            for line in app.output()[-20:]:
                print("stdout: " + line)
            for line in app.errors()[-20:]:
                print("stderr: " + line)
        code = 1
    sys.exit(code)


def korvlib_path():
    """The program under test (KORV_E2E_KORVLIB) as an absolute path; the scenario fails
    at once when it does not name one."""
    korvlib = os.environ.get("KORV_E2E_KORVLIB")
    if not korvlib or not os.path.exists(korvlib):
        raise SystemExit("KORV_E2E_KORVLIB does not name the program")
    return os.path.abspath(korvlib)


def skip(message):
    print("SKIP: " + message)
    sys.exit(SKIP)


def git_env(home):
    """The environment for real git in a scenario: home as its home (no one's own
    settings), no system settings, no pager, a fixed author and committer, the C locale.
    Skips the scenario when git is missing."""
    if shutil.which("git") is None:
        skip("git not installed (scripts/setup-deps.sh installs it)")
    return dict(os.environ, HOME=home, GIT_CONFIG_NOSYSTEM="1", GIT_PAGER="cat",
                GIT_AUTHOR_NAME="A", GIT_AUTHOR_EMAIL="a@example.org",
                GIT_COMMITTER_NAME="A", GIT_COMMITTER_EMAIL="a@example.org", LC_ALL="C")


def need_tools(*more):
    """Skips the scenario where the virtual display, the typing tool or one of `more` is
    missing."""
    missing = [t for t in ("Xvfb", "xdotool") + more if shutil.which(t) is None]
    if missing:
        skip(" and ".join(missing) + " not installed (scripts/setup-deps.sh installs them)")


def wait_until(predicate, what, timeout=WAIT_S, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError("gave up waiting for " + what)
        time.sleep(step)


def _short(value, limit=100):
    """repr of a value when it is short enough to read in a log line, else ''."""
    text = repr(value)
    return text if len(text) <= limit else ""


class Checks:
    """Collects the results of a scenario and prints them as one summary line."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def that(self, ok, what):
        if ok:
            self.passed += 1
            print("ok      " + what)
        else:
            self.failed += 1
            print("FAILED  " + what)
        return ok

    def equal(self, got, want, what):
        if got == want:
            shown = _short(got)
            return self.that(True, what + (": " + shown if shown else ""))
        return self.that(False, "%s: got %s, want %s" % (what, _short(got, 400) or "(long value)",
                                                        _short(want, 400) or "(long value)"))

    def finish(self):
        print("%d passed, %d failed" % (self.passed, self.failed))
        sys.exit(1 if self.failed else 0)


# --- PNG ----------------------------------------------------------------------------


class Picture:
    """An RGB picture: pixel(x, y) gives (r, g, b)."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # bytes of width * 3 per row

    def pixel(self, x, y):
        r = self.rows[y]
        return (r[3 * x], r[3 * x + 1], r[3 * x + 2])

    def colours_in(self, x0, y0, x1, y1):
        """The set of colours in the rectangle (inclusive)."""
        return {self.pixel(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def read_png(path):
    """Reads an 8-bit RGB or RGBA PNG without interlacing (what the program writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    pos = 8
    idat = b""
    width = height = None
    channels = 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace != 0:
                raise ValueError("unexpected PNG kind in " + path)
            channels = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        prev = line
        if channels == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(bytes(line))
    return Picture(width, height, rows)


# --- X server access for what xdotool cannot do -------------------------------------


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class Xlib:
    """The few Xlib calls the scenarios need, through ctypes."""

    def __init__(self, display_name):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        self.x = ctypes.CDLL(path)
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_long, ctypes.POINTER(_XEvent)]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.dpy = self.x.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display_name)

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def send_delete(self, window):
        """WM_DELETE_WINDOW, as a window manager sends it when the close box is clicked."""
        ev = _XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.data[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(ev))
        self.x.XSync(self.dpy, 0)

    def grab(self, window, width, height):
        """The window's pixels as the X server holds them (a 24-bit TrueColor screen)."""
        img = self.x.XGetImage(self.dpy, window, 0, 0, width, height, 0xFFFFFFFF, 2)
        if not img:
            raise RuntimeError("XGetImage failed")
        im = img.contents
        if im.bits_per_pixel != 32:
            raise RuntimeError("expected 32 bits per pixel, got %d" % im.bits_per_pixel)
        size = im.bytes_per_line * im.height
        buf = ctypes.string_at(im.data, size)
        bpl = im.bytes_per_line
        rows = []
        for y in range(im.height):
            row = bytearray(im.width * 3)
            line = buf[y * bpl:y * bpl + im.width * 4]
            row[0::3] = line[2::4]  # little-endian BGRX
            row[1::3] = line[1::4]
            row[2::3] = line[0::4]
            rows.append(bytes(row))
        w, h = im.width, im.height
        self.x.XFree(im.data)
        self.x.XFree(img)
        return Picture(w, h, rows)


# --- The display and the program ----------------------------------------------------


class Display:
    """A private Xvfb server; DISPLAY points at it for everything started from here. With
    window_manager=True openbox manages the windows on it (title bars, the minimum size,
    full screen), as on a desktop."""

    # 1280 x 1024 by default: the window then opens at exactly twice 640 x 400 (the largest
    # 16:10 size that fits), so the scenarios read the screen's pixels as 2 x 2 blocks.
    def __init__(self, width=1280, height=1024, window_manager=False):
        need_tools(*(("openbox", "xprop") if window_manager else ()))
        self.size = (width, height)
        self.proc = None
        self.wm = None
        self.window_manager = window_manager
        self.name = None
        self.env = dict(os.environ)
        self.xlib = None
        self.home = tempfile.mkdtemp(prefix="korv-e2e-home-")
        self.config = os.path.join(self.home, ".config")
        self.pictures = os.path.join(self.home, "Pictures")
        self.env["HOME"] = self.home
        self.env["XDG_CONFIG_HOME"] = self.config
        self.env["XDG_CACHE_HOME"] = os.path.join(self.home, ".cache")
        self.env["XDG_PICTURES_DIR"] = self.pictures

    def settings_file(self):
        return os.path.join(self.config, "korvlib", "korvlib.conf")

    def settings(self):
        """The program's settings file as a dict (empty when there is none)."""
        try:
            with open(self.settings_file(), encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return {}
        out = {}
        for line in lines:
            if line.strip().startswith("#") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            out[key.strip()] = value.strip()
        return out

    def __enter__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % self.size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        end = time.monotonic() + WAIT_S
        while not number.endswith(b"\n"):
            if time.monotonic() > end or self.proc.poll() is not None:
                os.close(r)
                skip("Xvfb did not start")
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.name
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["SDL_VIDEODRIVER"] = "x11"
        self.xlib = Xlib(self.name)
        if self.window_manager:
            self._start_window_manager()
        return self

    def _start_window_manager(self):
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)

        def running():
            if self.wm.poll() is not None:
                raise RuntimeError("openbox ended at start (code %s)" % self.wm.returncode)
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True, timeout=WAIT_S)
            return "window id" in out.stdout

        wait_until(running, "the window manager")

    def __exit__(self, *exc):
        if self.xlib:
            self.xlib.close()
        for proc in (self.wm, self.proc):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def xdotool(self, *args):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                             capture_output=True, text=True, timeout=WAIT_S)
        if out.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), out.stderr.strip()))
        return out.stdout

    def start(self, argv, cwd, env=None):
        return App(self, argv, cwd, env)


class App:
    """The program under test, its stdout collected line by line."""

    def __init__(self, display, argv, cwd, env=None):
        self.d = display
        self.cwd = cwd
        self.argv = list(argv)
        _APPS.append(self)
        full_env = dict(display.env)
        if env:
            full_env.update(env)
        self.pictures = full_env.get("XDG_PICTURES_DIR", "")
        self.proc = subprocess.Popen(argv, cwd=cwd, env=full_env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = []
        self.err_lines = []
        self._lock = threading.Lock()
        self._readers = [
            threading.Thread(target=self._read, args=(self.proc.stdout, self.lines), daemon=True),
            threading.Thread(target=self._read, args=(self.proc.stderr, self.err_lines),
                             daemon=True),
        ]
        for t in self._readers:
            t.start()
        self.window = None
        self.shots_taken = 0

    def _read(self, stream, into):
        for raw in iter(stream.readline, b""):
            with self._lock:
                into.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for t in self._readers:
            t.join(5)

    def output(self):
        with self._lock:
            return list(self.lines)

    def errors(self):
        with self._lock:
            return list(self.err_lines)

    def wait_line(self, pattern, start=0, timeout=WAIT_S):
        """Waits for a stdout line matching the regular expression; returns its match."""
        rx = re.compile(pattern)

        def found():
            for line in self.output()[start:]:
                m = rx.search(line)
                if m:
                    return m
            if self.proc.poll() is not None:
                raise RuntimeError("program ended (code %s) before printing %r; stderr: %s" %
                                   (self.proc.returncode, pattern, self.errors()[-5:]))
            return None

        return wait_until(found, "a line matching %r" % pattern, timeout)

    def wait_exit(self, timeout=WAIT_S):
        wait_until(lambda: self.proc.poll() is not None, "the program to end", timeout)
        for t in self._readers:
            t.join(5)
        return self.proc.returncode

    def wait_window(self, name="KORVANEX LIBRARY EDITOR"):
        """Waits until the program's window is mapped; gives it the keyboard focus."""

        def search():
            if self.proc.poll() is not None:
                raise RuntimeError("program ended (code %s) before its window opened; "
                                   "stderr: %s" % (self.proc.returncode, self.errors()[-5:]))
            try:
                out = self.d.xdotool("search", "--onlyvisible", "--name", name)
            except RuntimeError:
                return None
            ids = out.split()
            return int(ids[0]) if ids else None

        self.window = wait_until(search, "the window")
        self.d.xdotool("windowfocus", "--sync", self.window)
        return self.window

    def title(self):
        return self.d.xdotool("getwindowname", self.window).strip()

    def wait_no_notice(self, timeout=10):
        """Waits until no notice stands in the title, nor over the picture (they come and go
        together): the title ends with the mouse's state again."""
        states = ("Ctrl+F10 captures the mouse", "click to capture the mouse",
                  "mouse captured, Ctrl+F10 releases")
        wait_until(lambda: self.title().endswith(states), "the notice to go", timeout)
        return self.wait_still()

    def geometry(self):
        out = self.d.xdotool("getwindowgeometry", "--shell", self.window)
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    # Typing. xdotool sends through the XTEST extension, as a real keyboard would.
    def key(self, *keys):
        self.d.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.d.xdotool("type", "--delay", "30", text)

    def move_rel(self, dx, dy):
        self.d.xdotool("mousemove_relative", "--", dx, dy)

    def move_to(self, x, y):
        self.d.xdotool("mousemove", x, y)

    def click(self, button=1):
        self.d.xdotool("click", button)

    def close_window(self):
        self.d.xlib.send_delete(self.window)

    def grab(self):
        _, _, w, h = self.geometry()
        return self.d.xlib.grab(self.window, w, h)

    def grab_screen(self):
        """The 640 x 400 screen as the window shows it: one pixel of each scaled square."""
        g = self.grab()
        scale = max(1, min(g.width // 640, g.height // 400))
        ox = (g.width - 640 * scale) // 2
        oy = (g.height - 400 * scale) // 2
        rows = []
        for y in range(400):
            src = g.rows[oy + y * scale]
            row = bytearray(640 * 3)
            for c in range(3):
                row[c::3] = src[3 * ox + c:3 * (ox + 640 * scale):3 * scale]
            rows.append(bytes(row))
        return Picture(640, 400, rows)

    def wait_change(self, before, timeout=WAIT_S):
        """Waits until the window shows something other than the picture `before` (a grab)
        and has then stayed the same for a moment; returns the new grab."""
        def differs():
            g = self.grab()
            return g if g.rows != before.rows else None

        return self.wait_still(wait_until(differs, "the window to change", timeout))

    def wait_still(self, last=None, still_s=0.3, timeout=WAIT_S):
        """Waits until two grabs `still_s` apart are the same; returns that grab."""
        last = last or self.grab()
        end = time.monotonic() + timeout
        while True:
            time.sleep(still_s)
            now = self.grab()
            if now.rows == last.rows:
                return now
            if time.monotonic() > end:
                raise TimeoutError("the window never stopped changing")
            last = now

    def key_and_wait(self, *keys):
        """Types keys and waits until the window has changed and settled."""
        before = self.grab()
        self.key(*keys)
        return self.wait_change(before)

    def screenshot(self):
        """Ctrl+F5, then the next numbered PNG in the pictures folder, read back once the
        program says it is written."""
        self.shots_taken += 1
        path = os.path.join(self.pictures, "korvlib-%04d.png" % self.shots_taken)
        start = len(self.errors())
        self.key("ctrl+F5")

        def written():
            return any(line == "korvlib: screen written to " + path
                       for line in self.errors()[start:])

        wait_until(written, path)
        return path, read_png(path)


def temp_folder(prefix="korv-e2e-"):
    return tempfile.TemporaryDirectory(prefix=prefix)


def copy_tree(src, dst):
    """Copies the files of src (recursively) into the existing folder dst."""
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src)
        target = os.path.join(dst, rel) if rel != "." else dst
        os.makedirs(target, exist_ok=True)
        for f in files:
            shutil.copy2(os.path.join(root, f), os.path.join(target, f))


def write_data_set(folder, library_entries=10, units=5):
    """A small set of the four data files, as the program's savers write them: tezo.sys
    (work folder err\\), tezo.lib with the 49 reserved words and library_entries part
    names PART0... bound to the units in turn, tezo.unt and tezo.nam with units U0...
    of 1 to 4 pins."""

    def crlf(lines):
        return "".join(line + "\r\n" for line in lines).encode("ascii")

    def field(v, width):
        return "%*d" % (width, v)

    def num(v):  # a unit-file number: three columns, wider ones after one blank
        return " %d" % v if v >= 100 else field(v, 3)

    lib = [field(50 + library_entries, 8)]
    lib += [field(27, 8) + field(i, 8) + ("RSV%d" % i).rjust(15) for i in range(1, 50)]
    lib += [field(28, 8) + field(i % units if units else -1, 8) + ("PART%d" % i).rjust(15)
            for i in range(library_entries)]
    unt = [field(units, 5)]
    nam = [field(units, 5)]
    for s in range(units):
        pins = 1 + s % 4
        line = num(pins) + num(0) + num(s) + num(0) * 5
        line += "".join(num(k % 2) + num(k // 2) for k in range(pins))
        unt.append(line)
        nam += [field(s, 5), "U%d" % s]
    files = {"tezo.sys": crlf(["KORVANEX", "board\\", "err\\", "net\\"]),
             "tezo.lib": crlf(lib), "tezo.unt": crlf(unt), "tezo.nam": crlf(nam)}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def snapshot_files(folder):
    """Name -> bytes of every file in folder (recursively), for before/after comparisons."""
    out = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, folder)] = fh.read()
    return out
