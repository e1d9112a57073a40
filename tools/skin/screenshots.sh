#!/usr/bin/env bash
# Draws every screen of the shipped skin as the program shows it, with three
# tagged tones playing, into docs/screenshots/<screen>.png.
#
#   tools/skin/screenshots.sh [build folder] [output folder]
#   tools/skin/screenshots.sh --help
#
# Needs the built program (build/dashwright), dwlibsample and libhello.so, sox with its MP3 writer,
# ffmpeg and ImageMagick. Each screen gets a headless run of its own in a throw-away
# program folder: its dw.ini points at skins/default, loads the tones and
# the screen at start, and DW_DUMP_FRAME writes the frame a second later.
# The weather screen shows the skin's offline weather sample; the radio
# screens play the simulated tuner, the XM and Sirius screens the simulated
# receivers; the navigation screens the demo drive.
# Nothing reaches the desktop, the sound card or the user's settings.
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  # This header, without its comment marks.
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
  exit 0
fi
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
# One plug-in installed, as the manual's example (docs/plugins.md) installs it.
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
    LANG=C.UTF-8 DW_DISPLAY=headless DW_DUMP_FRAME="$out/$2.png" DW_DUMP_DELAY="${dump_delay:-1}" \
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
# The weather sample is read once the screen shows: its texts wait for the
# next refresh, later than a second on a busy machine.
dump_delay=3 shoot weather.skin weather
shoot wbrowser.skin web
shoot audio_player.skin audio_player
shoot playlist.skin playlist
shoot audio_browser.skin audio_browser
extra_settings=$(printf 'winamppath=%s/wa/\r\nipoddrive=I\r\ndrivemap=I=%s/ipod\r\n' "$work" "$work") \
  shoot audio_browser.skin library
# TV mode on the simulated viewer (colour bars and the channel's name): the
# tones stand for the channels.
extra_settings=$(printf 'tvviewer=simulated\r\ntvpresets=%s/\r\n' "$music") dump_delay=3 \
  shoot tv.skin tv

# The runs driven over the bus: the program's environment (nothing of the
# user's desktop, bus or settings), its start until it answers, a frame
# taken as $out/<name>.png, and its end.
run_env=(env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" PATH=/usr/bin:/bin
  LANG=C.UTF-8 DW_DISPLAY=headless DW_BUS_INPUT=1
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus")
start_run() {  # what runs, for the error line
  # The phone run alone takes most of a minute: room for a busy machine.
  "${run_env[@]}" DW_FRAME_FILE="$work/frame.png" timeout 300 "$folder/dashwright" /Q >"$work/stdout.txt" 2>&1 &
  run_pid=$!
  local tries=0
  until "${run_env[@]}" "$build/dwsend" "setvar;shot;ready" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the $1 run does not answer:" >&2; cat "$work/stdout.txt" >&2; exit 1; }
    sleep 0.2
  done
}
take_frame() {  # picture name
  "${run_env[@]}" "$build/dwsend" --input frame >/dev/null
  sleep 1
  cp "$work/frame.png" "$out/$1.png"
}
end_run() {
  "${run_env[@]}" "$build/dwsend" --close >/dev/null || true
  wait "$run_pid" || true
}

# The radio on the simulated tuner, with stations and presets of its own:
# the program runs until the station's name and text have come in (the
# name needs two passes of its groups), then the frame is taken over the
# bus, the presets menu opened and taken too.
shoot_radio() {
  printf '%s\r\n' "8790|80|1|D301|ALPHA|Alpha hits|10|0|0" "9410|55|1|D302|BRAVO|Bravo news and talk|3|1|0" \
    "10110|90|1|D303|CITY FM|Traffic news every half hour on City FM|10|1|0|9990|0" \
    "10550|35|0|D304|DELTA|Delta classics|14|0|0" >"$folder/radiosim.ini"
  printf '%s\r\n' " 10110 " "8790,Alpha,&H0000" "9410,Bravo,&H0000" "10110,City FM,&HD303" \
    "10550,Delta,&H0000" >"$folder/rcache.ini"
  {
    printf 'skinpath=%s/skins/default/\r\n' "$root"
    printf 'debugmode=true\r\ndebugfresh=true\r\nradiomode=2\r\nradiodevice=sim\r\n'
    printf 'startcommand=load;radio_player.skin||ta\r\n'
  } >"$folder/dw.ini"
  rm -f "$folder/resume.ini" "$folder/winamp.m3u" "$out/radio_player.png" "$out/radio_menu_function.png"
  start_run radio
  sleep 4
  take_frame radio_player
  "${run_env[@]}" "$build/dwsend" "function" >/dev/null
  sleep 1
  take_frame radio_menu_function
  end_run
  rm -f "$folder/radiosim.ini" "$folder/rcache.ini"
  for name in radio_player radio_menu_function; do
    [ -s "$out/$name.png" ] || { echo "no frame for $name" >&2; exit 1; }
    echo "$out/$name.png"
  done
}
shoot_radio

# The video screens on the built-in player: two generated films in a video
# folder (colour bars with a tone, and a second pattern). The video screen
# starts playing the folder, the browser is taken, then its "select" is
# touched and the video screen taken 3 s later, the film in its hole.
shoot_video() {
  local films="$work/Videos"
  mkdir -p "$films"
  ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=s=640x360:r=25:d=20 \
    -f lavfi -i sine=frequency=440:duration=20 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
    -c:a aac -shortest "$films/Colour Bars.mp4"
  ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=s=640x360:r=25:d=20 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$films/Test Pattern.mp4"
  {
    printf 'skinpath=%s/skins/default/\r\n' "$root"
    printf 'debugmode=true\r\ndebugfresh=true\r\nbuiltinvideo=true\r\nvideohidetime=60\r\n'
    printf 'videopath=%s/\r\n' "$films"
    printf 'videofiles=.AVI,.MPG,.MPEG,.MOV,.M3U,.MP4\r\n'
    printf 'startcommand=load;video_player.skin||load;video_browser.skin\r\n'
  } >"$folder/dw.ini"
  rm -f "$folder/resume.ini" "$folder/winamp.m3u" "$folder/videos.m3u" "$folder/video.ini" \
    "$out/video_browser.png" "$out/video_player.png"
  start_run video
  sleep 3
  take_frame video_browser
  # "select": the film of the row chosen plays on the video screen.
  "${run_env[@]}" "$build/dwsend" --pace 50 --input "down 692 200" --input "up 692 200" >/dev/null
  sleep 3
  take_frame video_player
  end_run
  for name in video_browser video_player; do
    [ -s "$out/$name.png" ] || { echo "no frame for $name" >&2; exit 1; }
    echo "$out/$name.png"
  done
}
shoot_video

# The XM and Sirius screens on the simulated receivers: each run waits for
# the line-up, tunes channel 5, waits for the receiver to report it and
# takes the frame.
shoot_satellite() {  # word that opens the screen, tune word, log prefix, picture name
  {
    printf 'skinpath=%s/skins/default/\r\n' "$root"
    printf 'debugmode=true\r\ndebugfresh=true\r\n'
    printf 'xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\nsrport=2\r\nsrsimulated=true\r\nsrdebug=true\r\n'
    printf 'startcommand=%s\r\n' "$1"
  } >"$folder/dw.ini"
  rm -f "$folder/resume.ini" "$folder/winamp.m3u" "$folder/xmfavs.ini" "$folder/srfavs.ini" \
    "$folder/Cache/xmcache.ini" "$folder/Cache/srcache.ini" "$out/$4.png"
  start_run "$4"
  sleep 3
  "${run_env[@]}" "$build/dwsend" "$2;5" >/dev/null
  local tries=0
  until grep -aq "$3---> Radio channel active = 5" "$folder/debug.txt" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the $4 run did not tune channel 5" >&2; end_run; exit 1; }
    sleep 0.2
  done
  sleep 2
  take_frame "$4"
  end_run
  [ -s "$out/$4.png" ] || { echo "no frame for $4" >&2; exit 1; }
  echo "$out/$4.png"
}
shoot_satellite xm xmchan XM xm
shoot_satellite sirius srchan SR sirius

shoot settings.skin settings
shoot skin_browser.skin skin_browser
shoot pluginmgr.skin pluginmgr
shoot osk.skin osk
shoot numosk.skin numosk

# The navigation screens on the demo drive: the replayed receiver, boards and
# navigation program and the simulated map, from the project's data/ copied
# into the program folder (the config folder here); a few seconds of the
# drive before each frame.
mkdir -p "$folder/data"
cp -r "$root/data/." "$folder/data/"
cp -r "$root/data/MAPPOINTERS" "$folder/"
# The demo town's ZIP table names the place the car is in, as a first run
# puts it in the config folder.
cp "$root/data/zips/zips.dat" "$folder/zips.dat"
nav_settings=$(printf '%s\r\n' gpsport=1 comdevice1=sim:data/tracks/demo.nmea tcomport=2 \
  comdevice2=sim:data/sensors/demo_temp.txt vcomport=3 comdevice3=sim:data/sensors/demo_volt.txt \
  mapcontrol=simulated mapsimdata=data/maps/demo.csv mappointmap=2 mapmonkeysim=data/tracks/demo.mm \
  hwmonroot=data/sensors/hwmon gammamode=4 localdatacaptureinterval=1)
extra_settings=$nav_settings dump_delay=5 shoot navigation.skin navigation
extra_settings=$nav_settings dump_delay=4 shoot mappoint_gps.skin mappoint_gps
extra_settings=$nav_settings dump_delay=3 shoot mappoint_gps_location.skin mappoint_gps_location

# The phone screens on the simulated phone: dwphone as the phone program,
# with its sample contacts, calls and messages. The dial pad is taken with a
# number typed; the other screens are opened over the bus the way their
# buttons open them, a call rung in by dwphone itself.
shoot_phone() {
  local lists="$work/phonelists" port=$((20000 + RANDOM % 20000))
  # Under a name of this run's own: the link starts no phone program while
  # one of the same name runs already.
  local phone="$folder/dwphone-shots-$$"
  mkdir -p "$lists"
  ln "$build/dwphone" "$phone" 2>/dev/null || cp "$build/dwphone" "$phone"
  {
    printf 'skinpath=%s/skins/default/\r\n' "$root"
    printf 'debugmode=true\r\ndebugfresh=true\r\n'
    printf 'phocopath=%s\r\nphonelistspath=%s/\r\n' "$phone" "$lists"
    printf 'startcommand=load;rozed.skin\r\n'
  } >"$folder/dw.ini"
  rm -f "$folder/resume.ini" "$folder/winamp.m3u"
  run_env+=(DW_PHONE_PORT="$port")
  start_run phone
  send() { "${run_env[@]}" "$build/dwsend" "$@" >/dev/null; sleep "${pause:-1}"; }
  # The link connects and the phone's lists come in.
  sleep 6
  for key in 0 1 7 0 1 1 1 2 2 2; do pause=0.2 send "$key"; done
  take_frame rozed
  send cleartext
  send "load;contacts.skin"
  take_frame contacts
  send dial_rozed
  take_frame choose_dial_number
  send exit
  send delete
  take_frame confirm
  send exit
  send contacts
  take_frame contactdetails
  send "load;calls.skin"
  take_frame calls
  # "add" opens the save menu for the call chosen (its number shown).
  send add
  take_frame choose_save_number
  send exit
  send "load;sms.skin"
  take_frame sms
  send details
  take_frame smsindetails
  send "reply;quoted"
  take_frame smsoutdetails
  send recipient
  take_frame smsnumber
  send recipient
  take_frame smsnumber2
  send main
  # A call rings in: its screen shows within three ticks of the link.
  "${run_env[@]}" timeout 10 "$build/dwphone" --ring 0170111222 >/dev/null || true
  sleep 4
  take_frame call_in
  send accept_call_rozed
  take_frame call_out
  send hangup_call_rozed
  end_run
  unset 'run_env[-1]'
  for name in rozed contacts choose_dial_number confirm contactdetails calls choose_save_number sms smsindetails \
    smsoutdetails smsnumber smsnumber2 call_in call_out; do
    [ -s "$out/$name.png" ] || { echo "no frame for $name" >&2; exit 1; }
    echo "$out/$name.png"
  done
}
shoot_phone
