#!/usr/bin/env bash
# Draws every screen of the shipped skin as the program shows it, with three
# tagged tones playing, into docs/screenshots/<screen>.png.
#
#   tools/skin/screenshots.sh [build folder] [output folder]
#
# Needs the built program (build/dashwright), dwlibsample and libhello.so, sox with its MP3 writer and
# ImageMagick. Each screen gets a headless run of its own in a throw-away
# program folder: its dw.ini points at skins/default, loads the tones and
# the screen at start, and DW_DUMP_FRAME writes the frame a second later.
# The weather screen shows the skin's offline weather sample.
# Nothing reaches the desktop, the sound card or the user's settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
program="$build/dashwright"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
magick=$(command -v magick || echo /usr/bin/convert)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

# The music: three tagged tones and a cover beside them.
music="$work/music"
mkdir -p "$music/Road Trip"
tone() {  # file title frequency
  sox -n -r 44100 -c 2 --comment "Title=$2" --add-comment "Artist=The Night Shift" \
    --add-comment "Album=Late Roads" --add-comment "Tracknumber=$4" "$music/$1" synth 240 sine "$3" vol 0.2
}
tone "01 Open Road.mp3" "Open Road" 330 1
tone "02 Driving Through the Night.mp3" "Driving Through the Night" 440 2
tone "03 Coastline.mp3" "Coastline" 550 3
"$magick" -size 400x400 gradient:'#f0a020-#7a2d8c' \
  -fill '#111419' -draw 'circle 200,200 200,130' -fill '#f0a020' -draw 'circle 200,200 200,180' \
  "$music/cover.jpg"
printf '%s\r\n' "$music/01 Open Road.mp3" "$music/02 Driving Through the Night.mp3" \
  "$music/03 Coastline.mp3" >"$work/tones.m3u"

# The media library and an iPod over the same tones, for the browser's
# category rows.
"$build/dwlibsample" --library "$work/wa" "$music" >/dev/null
"$build/dwlibsample" --ipod "$work/ipod" "$music" >/dev/null

# A Legacy program folder: the program beside its dw.ini, config files and caches.
folder="$work/program"
mkdir -p "$folder/Cache" "$work/run" "$work/tmp" "$work/home"
chmod 700 "$work/run"
ln "$program" "$folder/dashwright" 2>/dev/null || cp "$program" "$folder/dashwright"
printf 'ao=null\n' >"$folder/mpv.conf"
# The weather pictures lie beside the program, as installed.
cp -r "$build/weather" "$folder/weather"
# One plug-in installed, as the README's example installs it.
mkdir -p "$folder/Plugins"
chmod 755 "$folder/Plugins"
install -m 644 "$build/libhello.so" "$folder/Plugins/libhello.so"
for file in "$root"/skins/default/config/*; do
  [ -e "$folder/$(basename "$file")" ] || cp "$file" "$folder/"
done

shoot() {  # screen file, picture name
  # Loading the list plays its first tone: the song change reads its tags
  # and finds the cover.
  local start="loadlist;$work/tones.m3u"
  [ "$1" = menu.skin ] || start="$start||load;$1"
  {
    printf 'skinpath=%s/skins/default/\r\n' "$root"
    printf 'musicpath=%s/\r\n' "$music"
    printf 'useid3=2\r\nshowid3playlist=true\r\ncoverfile=cover.jpg\r\n'
    printf 'debugmode=true\r\ndebugfresh=true\r\n'
    printf 'weatherbase=file://%s/skins/default/weather-sample\r\n' "$root"
    printf 'startcommand=%s\r\n' "$start"
    printf '%s' "${extra_settings:-}"
  } >"$folder/dw.ini"
  # Each run starts with an empty player, as on a first start.
  rm -f "$folder/resume.ini" "$folder/winamp.m3u"
  env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" PATH=/usr/bin:/bin \
    LANG=C.UTF-8 DW_DISPLAY=headless DW_DUMP_FRAME="$out/$2.png" \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    timeout 60 "$folder/dashwright" /Q >"$work/stdout.txt" 2>&1 || {
      echo "the run for $1 failed:" >&2
      cat "$work/stdout.txt" >&2
      exit 1
    }
  [ -s "$out/$2.png" ] || { echo "no frame for $1" >&2; exit 1; }
  echo "$out/$2.png"
}

shoot menu.skin menu
shoot more.skin more
shoot weather.skin weather
shoot wbrowser.skin web
shoot audio_player.skin audio_player
shoot playlist.skin playlist
shoot audio_browser.skin audio_browser
extra_settings=$(printf 'winamppath=%s/wa/\r\nipoddrive=I\r\ndrivemap=I=%s/ipod\r\n' "$work" "$work") \
  shoot audio_browser.skin library
shoot radio_player.skin radio_player
shoot settings.skin settings
shoot skin_browser.skin skin_browser
shoot pluginmgr.skin pluginmgr
shoot osk.skin osk
shoot numosk.skin numosk
