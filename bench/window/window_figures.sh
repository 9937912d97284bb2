#!/bin/bash
# The window's figures in a window of 800 x 600 on a virtual display (Xvfb), each
# the median of several runs, next to a floor: a bare SDL window that the bench
# builds (bare_window.cpp), opened the way the game opens its own, which paints
# one colour. The floor and the game run interleaved, so that both see the same
# machine.
#   - from the process start to the first frame on screen (the menu), and to the
#     dealt board of level 1 with --level 1, both read from the picture: Xvfb keeps
#     its screen in a file (-fbdir), and screen_watch.cpp looks at it every 0.2 ms
#     while it starts the program. The dealt board is the first picture whose card
#     area (the pixels where the settled board and the settled menu differ) is the
#     settled board's. Each time also as a ratio to the bare window's first paint, and
#     to a second bare window that, like the game, has Xlib read no compose table.
#   - resident memory while the board of level 100 is shown (/proc/PID/status),
#     and the bare window's;
#   - CPU time per drawn frame while cards turn on level 100 (the frame timer);
#   - CPU used by a still board of level 100 over 20 seconds (perf stat, or
#     /proc/PID/stat where perf is missing);
#   - the first frame of the first start after 50 camera photos were added, and
#     the time until their category is there.
# Usage: bench/window/window_figures.sh [path/to/peekapair] [runs]
# Reports figures only; it never fails on a time.
set -u
program=${1:-build/src/app/peekapair}
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)"; exit 2; }
[ -x "$program" ] || { echo "no program at $program (build it first)"; exit 2; }
program=$(realpath "$program")

work=$(mktemp -d)
c++ -O2 -std=c++20 -o "$work/screen_watch" "$here/screen_watch.cpp" || exit 2
# shellcheck disable=SC2046 # pkg-config gives several words
c++ -O2 -o "$work/bare_window" "$here/bare_window.cpp" $(pkg-config --cflags --libs sdl2) || exit 2

display=":$(( 90 + RANDOM % 400 ))"
mkdir "$work/fb"
Xvfb "$display" -screen 0 800x600x24 -br -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && [ -e "$work/fb/Xvfb_screen0" ] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=dummy
game_options=(--data-dir "$work/data" --settings "$work/settings.json" --seed 1)
run_game() { "$program" "${game_options[@]}" "$@"; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "n/a"}'; }
# The value of one key=value of screen_watch's lines.
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p"; }
watch() { "$work/screen_watch" "$work/fb/Xvfb_screen0" "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a"}'; }

echo "quit" >"$work/quit.txt"
run_game --script "$work/quit.txt" >/dev/null 2>&1 # a first run: the store is made, the files are cached
watch -- "$work/bare_window" >/dev/null
# The game does not let Xlib read the locale's compose table, which it needs for
# typed text only (src/app/main.cpp). A second floor does the same, so that the
# figures can be read against either.
# The two floors take turns at going first, as the one that follows another
# window's end comes out slower or quicker depending on the machine.
bare() { watch -- "$work/bare_window" >>"$work/bare.log"; }
bare_nocompose() { XCOMPOSEFILE=/dev/null watch -- "$work/bare_window" >>"$work/bare_nocompose.log"; }
for run in $(seq "$runs"); do
    if ((run % 2)); then bare; bare_nocompose; else bare_nocompose; bare; fi
    watch --save "$work/menu.raw" -- "$program" "${game_options[@]}" >>"$work/menu.log" 2>/dev/null
    watch --against "$work/menu.raw" -- "$program" "${game_options[@]}" --level 1 >>"$work/board.log" 2>/dev/null
done
# The first start after the family added 50 camera photos (12 megapixels each,
# bench/window/make_photos.cpp): the squares kept from an earlier start are
# removed before each run. The first frame, as a ratio to the game's own start
# without photos; and, through the console, the time until their category is
# there (the photos command waits for it), on as many cores as the machine has.
c++ -O2 -std=c++20 -o "$work/make_photos" "$here/make_photos.cpp" -ljpeg || exit 2
mkdir -p "$work/photo-data/photos"
"$work/make_photos" "$work/photo-data/photos" 50 || exit 2
photo_options=(--data-dir "$work/photo-data" --settings "$work/settings.json" --seed 1)
for run in $(seq "$runs"); do
    rm -rf "$work/photo-data/photos/.peekapair"
    watch -- "$program" "${photo_options[@]}" >>"$work/photos.log" 2>/dev/null
    rm -rf "$work/photo-data/photos/.peekapair"
    start=$(date +%s%N)
    printf 'photos\nquit\n' | "$program" --headless "${photo_options[@]}" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000000 )) >>"$work/photos_read.log"
done
with_photos=$(field first_ms <"$work/photos.log" | median)
photos_read=$(median <"$work/photos_read.log")

floor=$(field first_ms <"$work/bare.log" | median)
floor_rss=$(field rss_mb <"$work/bare.log" | median)
floor_nocompose=$(field first_ms <"$work/bare_nocompose.log" | median)
menu=$(field first_ms <"$work/menu.log" | median)
board_first=$(field first_ms <"$work/board.log" | median)
board=$(field board_ms <"$work/board.log" | median)
drawn_in=$(PEEKAPAIR_FRAME_TIMER=1 run_game --script "$work/quit.txt" 2>&1 >/dev/null |
    sed -n 's/.*first frame.*cpu [0-9.]* s, //p')

# Cards turning on level 100: a third of the board turns over and back, four times.
{
    echo "frames 5"
    for _ in 1 2 3 4; do
        for i in $(seq 0 3 59); do echo "call Boards/Hard/Level100Mode/Card$i|CustomButton|FlipCard"; done
        echo "frames 15"
        for i in $(seq 0 3 59); do echo "call Boards/Hard/Level100Mode/Card$i|CustomButton|FlipCard"; done
        echo "frames 45"
    done
    echo "quit"
} >"$work/turns.txt"
turning=$(for _ in $(seq "$runs"); do
    PEEKAPAIR_FRAME_TIMER=1 run_game --level 100 --script "$work/turns.txt" 2>&1 >/dev/null |
        grep "drawn frame" | sed 's/.*median \([0-9.]*\) ms.*/\1/'
done | median)

# A still board of level 100 in the game's own loop (no script): memory once it
# is on screen, then the CPU of 20 seconds in which nobody touches it.
rss=()
still=()
for _ in $(seq 3); do
    "$program" "${game_options[@]}" --level 100 >/dev/null 2>&1 &
    pid=$!
    sleep 4
    rss+=("$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/$pid/status)")
    if command -v perf >/dev/null && perf stat -e task-clock -p "$pid" -- sleep 0.1 >/dev/null 2>&1; then
        still+=("$(perf stat -x, -e task-clock -p "$pid" -- sleep 20 2>&1 | awk -F, '/task-clock/ {printf "%.4f", $1 / 1000}')")
    else
        ticks=$(getconf CLK_TCK)
        a=$(awk '{print $14 + $15}' /proc/$pid/stat)
        sleep 20
        b=$(awk '{print $14 + $15}' /proc/$pid/stat)
        still+=("$(echo "$a $b $ticks" | awk '{printf "%.4f", ($2 - $1) / $3}')")
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
done
rss_mb=$(printf '%s\n' "${rss[@]}" | median)
still_s=$(printf '%s\n' "${still[@]}" | median)

echo "Window figures (800 x 600 under Xvfb; drawn in $drawn_in; medians of $runs runs, memory and still CPU of 3)"
echo "The floor, a bare SDL window (software renderer) run between the game's runs: first paint $floor ms, $floor_rss MB"
echo "The same bare window without the compose table, as the game opens its own: first paint $floor_nocompose ms"
printf '  %-54s %8s ms  %5sx the floor, %5sx without compose  (goal < 30 ms, < 1.4x)\n' "process start to the first frame on screen (menu)" "$menu" "$(ratio "$menu" "$floor")" "$(ratio "$menu" "$floor_nocompose")"
printf '  %-54s %8s ms  %5sx the floor, %5sx without compose\n' "process start to the first frame with --level 1" "$board_first" "$(ratio "$board_first" "$floor")" "$(ratio "$board_first" "$floor_nocompose")"
printf '  %-54s %8s ms  %5sx the floor, %5sx without compose  (goal < 40 ms, < 1.8x)\n' "process start to the dealt board on screen (--level 1)" "$board" "$(ratio "$board" "$floor")" "$(ratio "$board" "$floor_nocompose")"
printf '  %-54s %8s ms  %5sx the start without photos  (goal < 1.2x)\n' "first start after adding 50 photos: the first frame" "$with_photos" "$(ratio "$with_photos" "$menu")"
printf '  %-54s %8s ms\n' "the same: until their category is there (console)" "$photos_read"
printf '  %-54s %8s MB  %5sx the floor  (goal < 28 MB)\n' "resident memory, board of level 100 shown" "$rss_mb" "$(ratio "$rss_mb" "$floor_rss")"
printf '  %-54s %8s ms                  (target < 4 ms)\n' "CPU per drawn frame, 20 cards turning on level 100" "$turning"
printf '  %-54s %8s s                   (target < 0.04 s)\n' "CPU of a still board of level 100 over 20 s" "$still_s"
