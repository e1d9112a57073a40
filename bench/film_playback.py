#!/usr/bin/env python3
"""Plays one 1280 x 720 H.264 clip on the video screen of the shipped skin and
in the mpv program's own X11 output, one after the other on the same private
Xvfb display, and prints for each, over the same stretch of playing, its share
of a core, the frames it presented a second and the frames it missed, then
the program's CPU share as a ratio to mpv's (the goal: at most 1.2).

    bench/film_playback.py [build folder] [--seconds N] [--rounds N]

Presented frames are counted alike for both, by the X server: a damage
object on the root window reports each change of what the screen shows, and
changes less than 3 ms apart (one frame put in several rectangles) count as
one frame. Missed frames are those the clip had for the stretch (30 a
second) that were not presented; for mpv, the frames it says it dropped
over the stretch are printed beside them.

Needs Xvfb, ffmpeg, mpv and python3-xlib. Nothing reaches the desktop or the
sound card: the display is a private Xvfb server, sound goes to mpv's null
output.
"""
import argparse
import os
import select
import shutil
import socket
import json
import subprocess
import sys
import tempfile
import threading
import time

try:
    from Xlib import display as xdisplay
    from Xlib.ext import damage as xdamage
except ImportError:
    # python3-xlib is installed for the system's Python; another python3
    # first on PATH hands over to it.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("python3-xlib is not installed (scripts/deps installs it)")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of a process and its threads, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wait_for(what, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(0.1)
    return None


def start_xvfb(work):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x480x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


class PresentedFrames:
    """Counts the frames that reach the screen of an X server, whoever draws
    them: a damage object on the root window reports each change (at the
    non-empty level), and is emptied again at once. Reports less than 3 ms
    apart by the server's clock are one frame."""

    def __init__(self, name):
        self.display = xdisplay.Display(name)
        # The server answers no other damage request before this one.
        self.display.damage_query_version()
        self.damage = self.display.screen().root.damage_create(xdamage.DamageReportNonEmpty)
        self.display.sync()
        self.frames = 0
        self.last = None
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopping:
            select.select([self.display.fileno()], [], [], 0.1)
            for _ in range(self.display.pending_events()):
                event = self.display.next_event()
                # The library registers a copy of the event's class: its
                # name, not the class, tells the event.
                if type(event).__name__ != "DamageNotify":
                    continue
                with self.lock:
                    if self.last is None or (event.timestamp - self.last) % (1 << 32) >= 3:
                        self.frames += 1
                    self.last = event.timestamp
                self.display.damage_subtract(self.damage)
                self.display.flush()

    def count(self):
        with self.lock:
            return self.frames

    def close(self):
        self.stopping = True
        self.thread.join()
        self.display.close()


def make_clip(path, seconds):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"testsrc2=size=1280x720:rate=30:duration={seconds}", "-c:v", "libx264", "-preset", "veryfast",
                    "-pix_fmt", "yuv420p", path], check=True)


class MpvIpc:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.file = self.sock.makefile("rb")
        self.next = 0

    def get(self, name):
        self.next += 1
        self.sock.sendall(json.dumps({"command": ["get_property", name], "request_id": self.next}).encode() + b"\n")
        while True:
            answer = json.loads(self.file.readline())
            if answer.get("request_id") == self.next:
                return answer.get("data")


CLIP_FPS = 30


def missed(seconds, presented):
    """The clip's frames for a stretch that were not presented."""
    return max(0, round(CLIP_FPS * seconds) - presented)


def run_mpv(work, display, clip, warm, seconds, screen):
    """mpv's own X11 output at the size the program shows the film while it is
    measured: with the first settings the video screen hides its controls
    after 4 idle seconds (videoautohide, videohidetime), and the film then
    fills the whole 800 x 480 window."""
    ipc = os.path.join(work, "mpv.sock")
    env = dict(os.environ, DISPLAY=display)
    mpv = subprocess.Popen(["mpv", "--no-config", "--vo=x11", "--ao=null", "--geometry=800x480+0+0",
                            "--no-border", "--no-terminal", f"--input-ipc-server={ipc}", clip], env=env)
    try:
        if not wait_for(lambda: os.path.exists(ipc), 60):
            sys.exit("mpv did not start")
        link = wait_for(lambda: _try(lambda: MpvIpc(ipc)), 60)
        wait_for(lambda: (link.get("time-pos") or 0) > 0.5, 60)
        time.sleep(warm)

        def sample():
            return (time.monotonic(), cpu_seconds(mpv.pid), screen.count(),
                    (link.get("frame-drop-count") or 0) + (link.get("decoder-frame-drop-count") or 0))

        a = sample()
        time.sleep(seconds)
        b = sample()
        wall = b[0] - a[0]
        presented = b[2] - a[2]
        return (b[1] - a[1]) / wall, presented / wall, missed(wall, presented), b[3] - a[3]
    finally:
        mpv.kill()
        mpv.wait()


def _try(make):
    try:
        return make()
    except OSError:
        return None


def unused_port():
    """A loopback port nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_program(work, display, build, clip, warm, seconds, screen):
    """The program on the shipped skin, its first settings, the clip in its video folder."""
    home = os.path.join(work, "home")
    videos = os.path.join(home, "Videos")
    os.makedirs(videos)
    shutil.copy(clip, videos)
    run = os.path.join(work, "run")
    os.makedirs(run, mode=0o700)
    # The simulated phone of the first settings on a port of the run's own:
    # a phone program the user runs on the default port is left alone.
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=run,
               DISPLAY=display, DW_PHONE_PORT=str(unused_port()))
    env.pop("DW_DISPLAY", None)
    program = os.path.join(build, "dashwright")
    ini = subprocess.run([program, "--print-settings-file"], env=env, capture_output=True, text=True,
                         check=True).stdout.strip()
    os.makedirs(os.path.dirname(ini), exist_ok=True)
    settings = subprocess.run([os.path.join(ROOT, "scripts", "first-settings"), ROOT], env=env, capture_output=True,
                              text=True, check=True).stdout
    with open(ini, "w") as f:
        f.write(settings)
    # The debug log lies in the profile folder, the settings' parent.
    log_path = os.path.join(os.path.dirname(os.path.dirname(ini)), "debug.txt")
    program_run = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def log():
            try:
                with open(log_path, errors="replace") as f:
                    return f.read()
            except OSError:
                return ""
        # The start's first round of the queue ends with the last word it
        # took: ONSKINSTART, or ONSOURCECHANGE when the first dw.ini's
        # resumemusic queued that after it.
        def menu_shown():
            text = log()
            start = text.find('Que Exec: True, menu.skin, "ONSKINSTART"')
            return start >= 0 and "Leave Exec: False, menu.skin, " in text[start:]
        if not wait_for(menu_shown, 90):
            sys.exit("the main menu did not show:\n" + log()[-3000:])
        # The Video tile's command: the video folder's films play.
        subprocess.run([os.path.join(build, "dwsend"), "load;video_player.skin"], env=env, check=True)
        if not wait_for(lambda: "video_player.skin, \"ONSONGSTART\"" in log(), 90):
            sys.exit("the film did not start:\n" + log()[-3000:])
        time.sleep(warm)
        a = (time.monotonic(), cpu_seconds(program_run.pid), screen.count())
        time.sleep(seconds)
        b = (time.monotonic(), cpu_seconds(program_run.pid), screen.count())
        renderer = "software" if "SDL's software renderer" in log() else "SDL's first choice"
        wall = b[0] - a[0]
        presented = b[2] - a[2]
        return (b[1] - a[1]) / wall, presented / wall, missed(wall, presented), renderer
    finally:
        # Asked to end first, as a user's machine ends it.
        program_run.terminate()
        try:
            program_run.wait(10)
        except subprocess.TimeoutExpired:
            program_run.kill()
            program_run.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=20, help="the stretch measured a round (default 20)")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of the two, taking turns (default 5)")
    args = parser.parse_args()
    for tool in ("Xvfb", "ffmpeg", "mpv"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed")
    # Past the 4 s after which the video screen hides its controls, so that
    # the program is measured at the size it then keeps.
    warm = 6
    rows = []
    with tempfile.TemporaryDirectory(prefix="dwbench-film-") as work:
        clip = os.path.join(work, "clip720p.mp4")
        make_clip(clip, int(args.seconds + warm + 7))
        xvfb, display = start_xvfb(work)
        screen = None
        try:
            screen = PresentedFrames(display)
            # The two take turns, so that a change in the machine's load
            # falls on both.
            for turn in range(args.rounds):
                folder = os.path.join(work, f"round{turn}")
                os.makedirs(folder)
                mpv = run_mpv(folder, display, clip, warm, args.seconds, screen)
                program = run_program(folder, display, os.path.abspath(args.build), clip, warm, args.seconds, screen)
                rows.append((mpv, program))
        finally:
            if screen:
                screen.close()
            xvfb.terminate()
            xvfb.wait()
    print(f"clip 1280x720 H.264 {CLIP_FPS} fps, {args.seconds:.0f} s measured a round on Xvfb 800x480, "
          f"{args.rounds} rounds; frames presented as the X server saw them, over the same stretch for both")
    for turn, (mpv, program) in enumerate(rows, 1):
        print(f"round {turn}: mpv --vo=x11 cpu {100 * mpv[0]:5.1f} % of a core, presented {mpv[1]:5.1f}/s,"
              f" missed {mpv[2]} (mpv says dropped {mpv[3]});"
              f" dashwright cpu {100 * program[0]:5.1f} %, presented {program[1]:5.1f}/s, missed {program[2]}"
              f" ({program[3]} presenter); ratio {program[0] / mpv[0]:.2f}")
    ratios = sorted(program[0] / mpv[0] for mpv, program in rows)
    print(f"ratio {ratios[len(ratios) // 2]:.2f} (median of {len(ratios)}; goal <= 1.2)")

if __name__ == "__main__":
    main()
