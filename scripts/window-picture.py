#!/usr/bin/env python3
"""Makes README's picture: the main window during a conversion run, as a PNG.

Starts the built program on a virtual X display of its own (Xvfb) with a fresh
configuration folder, hands it a few generated clips and the MKV format, presses Enter
to start the run, and takes the window's picture with ffmpeg's X11 grabber once every
row converts or has converted. The program then ends as the system asks it to, which
removes what it had half written; everything else lives in a temporary folder.

    scripts/window-picture.py [--program build/src/tavrinmc] [--output docs/window.png]
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TITLE = "Tavrin Media Converter"
# The clips listed, with their lengths in seconds: long enough that the run is under way
# when the picture is taken.
CLIPS = [("Holiday by the sea.mov", 40), ("Birthday party.mov", 30), ("Garden in spring.mov", 25),
         ("Interview with grandmother.mov", 35)]
# How long a step may take before the script gives up, in seconds: a sanitizer build on
# two busy cores once took longer than a minute to show its window.
PATIENCE = 120


def fail(message):
    sys.exit(f"window-picture: {message}")


def wait_for(what, check):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        answer = check()
        if answer:
            return answer
        time.sleep(0.2)
    fail(f"gave up waiting for {what}")


def start_display():
    """Xvfb on a free display number, which it writes on the pipe once it listens."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1100x800x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        number = answer.readline().strip()
    if not number:
        server.kill()
        fail("Xvfb did not start")
    return server, f":{number}"


def write_output_folder(config_home, folder):
    """tmc.cfg begins with the output folder: 1024 UTF-16LE units, NUL-padded. A shorter
    file leaves every other setting at its first-start value."""
    settings = config_home / "TavrinMC"
    settings.mkdir(parents=True)
    encoded = folder.encode("utf-16-le")
    (settings / "tmc.cfg").write_bytes(encoded + b"\0" * (2048 - len(encoded)))


def make_clips(folder):
    for name, seconds in CLIPS:
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", f"testsrc2=size=320x180:rate=25:duration={seconds}",
                        "-f", "lavfi", "-i", f"sine=frequency=440:duration={seconds}", "-c:v", "mpeg4",
                        "-q:v", "5", "-c:a", "aac", "-shortest", str(folder / name)], check=True)


def program_window(display):
    """The program's window: its title, and its position and size; None before it shows."""
    tree = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"], capture_output=True,
                          text=True, errors="replace").stdout
    for line in tree.splitlines():
        if TITLE not in line:
            continue
        window, _, rest = line.strip().partition(" ")
        title = rest.partition('":')[0].lstrip('"')
        info = subprocess.run(["xwininfo", "-display", display, "-id", window], capture_output=True, text=True).stdout
        values = {}
        for row in info.splitlines():
            key, _, value = row.strip().partition(":")
            values[key] = value.strip()
        try:
            geometry = tuple(int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                                           "Width", "Height"))
        except (KeyError, ValueError):
            continue
        if values.get("Map State") == "IsViewable" and geometry[2] > 200:
            return title, geometry
    return None


def press_return_in(display, geometry):
    """Points at the window and presses Return there, as a user would, with XTest."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtest = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        fail(f"cannot open display {display}")
    x, y, width, height = geometry
    xtest.XTestFakeMotionEvent(connection, -1, x + width // 2, y + 40, 0)
    return_key = x11.XKeysymToKeycode(connection, 0xFF0D)
    xtest.XTestFakeKeyEvent(connection, return_key, True, 0)
    xtest.XTestFakeKeyEvent(connection, return_key, False, 0)
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def grab(display, geometry, output):
    x, y, width, height = geometry
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "x11grab", "-draw_mouse", "0", "-video_size", f"{width}x{height}",
                    "-i", f"{display}+{x},{y}", "-frames:v", "1", "-update", "1", str(output)], check=True)


def png_size(path):
    header = Path(path).read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG")
    return struct.unpack(">II", header[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(ROOT / "build/src/tavrinmc"))
    parser.add_argument("--output", default=str(ROOT / "docs/window.png"))
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="window-picture-") as work:
        work = Path(work)
        media, converted, config = work / "My Videos", work / "Converted", work / "config"
        media.mkdir()
        converted.mkdir()
        make_clips(media)
        write_output_folder(config, str(converted))

        server, display = start_display()
        environment = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=str(config), QT_QPA_PLATFORM="xcb",
                           HOME=str(work))
        environment.pop("WAYLAND_DISPLAY", None)
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # As a file manager hands files over: the format, the folder, the names.
        program = subprocess.Popen([arguments.program, "matroska", f"{media}/"] + [name for name, _ in CLIPS],
                                   env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            _, geometry = wait_for("the window", lambda: program_window(display))
            # The probes fill in the rows' times meanwhile.
            time.sleep(2)
            press_return_in(display, geometry)
            # During a run the title begins with the run's percentage instead of the name.
            in_run = lambda: (shown := program_window(display)) and not shown[0].startswith(TITLE) and shown
            wait_for("the run", in_run)
            time.sleep(4)
            _, geometry = wait_for("the run", in_run)
            grab(display, geometry, arguments.output)
        finally:
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
            server.terminate()
            server.wait()
    width, height = png_size(arguments.output)
    print(f"{arguments.output}: {width}x{height}")


if __name__ == "__main__":
    main()
