#!/usr/bin/env python3
"""Plays one 1280 x 720 H.264 clip on the video screen of the shipped skin and
in the mpv program's own X11 output, one after the other on the same private
Xvfb display, and prints each one's share of a core, frames shown a second and
frames dropped over the same stretch of playing, then the program's CPU share
as a ratio to mpv's (the goal: at most 1.2).

    bench/film_playback.py [build folder] [--seconds N]

Needs Xvfb, ffmpeg and mpv. Nothing reaches the desktop or the sound card:
the display is a private Xvfb server, sound goes to mpv's null output.
"""
import argparse
import os
import re
import shutil
import signal
import socket
import json
import subprocess
import sys
import tempfile
import time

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


def run_mpv(work, display, clip, warm, seconds):
    """mpv's own X11 output at the size the program shows the film while it is
    measured: with the first settings the video screen hides its controls
    after 4 idle seconds (videoautohide, videohidetime), and the film then
    fills the whole 800 x 480 window."""
    ipc = os.path.join(work, "mpv.sock")
    env = dict(os.environ, DISPLAY=display)
    mpv = subprocess.Popen(["mpv", "--no-config", "--vo=x11", "--ao=null", "--geometry=800x480+0+0",
                            "--no-border", "--no-terminal", f"--input-ipc-server={ipc}", clip], env=env)
    try:
        if not wait_for(lambda: os.path.exists(ipc), 10):
            sys.exit("mpv did not start")
        link = wait_for(lambda: _try(lambda: MpvIpc(ipc)), 10)
        wait_for(lambda: (link.get("time-pos") or 0) > 0.5, 10)
        time.sleep(warm)

        def sample():
            return (time.monotonic(), cpu_seconds(mpv.pid), link.get("estimated-frame-number") or 0,
                    (link.get("frame-drop-count") or 0) + (link.get("decoder-frame-drop-count") or 0))

        a = sample()
        time.sleep(seconds)
        b = sample()
        wall = b[0] - a[0]
        dropped = b[3] - a[3]
        return (b[1] - a[1]) / wall, (b[2] - a[2] - dropped) / wall, dropped
    finally:
        mpv.kill()
        mpv.wait()


def _try(make):
    try:
        return make()
    except OSError:
        return None


def run_program(work, display, build, clip, warm, seconds):
    """The program on the shipped skin, its first settings, the clip in its video folder."""
    home = os.path.join(work, "home")
    videos = os.path.join(home, "Videos")
    os.makedirs(videos)
    shutil.copy(clip, videos)
    run = os.path.join(work, "run")
    os.makedirs(run, mode=0o700)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=run,
               DISPLAY=display)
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
        if not wait_for(lambda: "Leave Exec: False, menu.skin, ONSKINSTART" in log(), 20):
            sys.exit("the main menu did not show:\n" + log()[-3000:])
        # The Video tile's command: the video folder's films play.
        subprocess.run([os.path.join(build, "dwsend"), "load;video_player.skin"], env=env, check=True)
        if not wait_for(lambda: "video_player.skin, \"ONSONGSTART\"" in log(), 20):
            sys.exit("the film did not start:\n" + log()[-3000:])
        started = time.monotonic()
        time.sleep(warm)
        a = (time.monotonic(), cpu_seconds(program_run.pid))
        time.sleep(seconds)
        b = (time.monotonic(), cpu_seconds(program_run.pid))
        # The program's end closes the film, which says what it drew.
        program_run.send_signal(signal.SIGTERM)
        program_run.wait(10)
        counts = re.search(r"Video: the film drew (\d+) frames, (\d+) dropped", log())
        if not counts:
            sys.exit("the program did not say what the film drew:\n" + log()[-3000:])
        stopped = time.monotonic()
        renderer = "software" if "SDL's software renderer" in log() else "SDL's first choice"
        # The film's frames are counted from its start to the stop: the
        # rate is over that span.
        shown = int(counts.group(1)) / (stopped - started)
        return (b[1] - a[1]) / (b[0] - a[0]), shown, int(counts.group(2)), renderer
    finally:
        if program_run.poll() is None:
            program_run.kill()
            program_run.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=20, help="the stretch measured a round (default 20)")
    parser.add_argument("--rounds", type=int, default=3, help="rounds of the two, taking turns (default 3)")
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
        try:
            # The two take turns, so that a change in the machine's load
            # falls on both.
            for turn in range(args.rounds):
                folder = os.path.join(work, f"round{turn}")
                os.makedirs(folder)
                mpv = run_mpv(folder, display, clip, warm, args.seconds)
                program = run_program(folder, display, os.path.abspath(args.build), clip, warm, args.seconds)
                rows.append((mpv, program))
        finally:
            xvfb.terminate()
            xvfb.wait()
    print(f"clip 1280x720 H.264 30 fps, {args.seconds:.0f} s measured a round on Xvfb 800x480, {args.rounds} rounds")
    for turn, (mpv, program) in enumerate(rows, 1):
        print(f"round {turn}: mpv --vo=x11 cpu {100 * mpv[0]:5.1f} % of a core, shown {mpv[1]:5.1f}/s, dropped {mpv[2]};"
              f" dashwright cpu {100 * program[0]:5.1f} %, shown {program[1]:5.1f}/s, dropped {program[2]}"
              f" ({program[3]} presenter); ratio {program[0] / mpv[0]:.2f}")
    ratios = sorted(program[0] / mpv[0] for mpv, program in rows)
    print(f"ratio {ratios[len(ratios) // 2]:.2f} (median of {len(ratios)}; goal <= 1.2)")

if __name__ == "__main__":
    main()
