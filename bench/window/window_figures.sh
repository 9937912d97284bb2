#!/bin/bash
# The window's figures, each the median of several runs, in a window of 800 x 600
# on a virtual display (Xvfb):
#   - time from the process start to the first drawn frame of the menu, and to
#     the dealt board of level 1 when started with --level 1 (the program's own
#     frame timer, PEEKAPAIR_FRAME_TIMER, gives the wall clock of its first frame);
#   - resident memory while the board of level 100 is shown (/proc/PID/status);
#   - CPU time per drawn frame while cards turn on level 100 (the frame timer);
#   - CPU used by a still board of level 100 over 20 seconds (perf stat, or
#     /proc/PID/stat where perf is missing).
# Usage: bench/window/window_figures.sh [path/to/peekapair] [runs]
# Reports figures only; it never fails on a time.
set -u
program=${1:-build/src/app/peekapair}
runs=${2:-5}
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)"; exit 2; }
[ -x "$program" ] || { echo "no program at $program (build it first)"; exit 2; }
program=$(realpath "$program")

work=$(mktemp -d)
display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=dummy
game_options=(--data-dir "$work/data" --settings "$work/settings.json" --seed 1)
run_game() { "$program" "${game_options[@]}" "$@"; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "n/a"}'; }

echo "quit" >"$work/quit.txt"
first_frame_ms() { # extra arguments go to the game
    local start line
    start=$(date +%s.%N)
    line=$(PEEKAPAIR_FRAME_TIMER=1 run_game --script "$work/quit.txt" "$@" 2>&1 >/dev/null | grep "first frame")
    echo "$line" >>"$work/frames.log"
    echo "$line" | awk -v s="$start" '{printf "%.1f\n", ($8 - s) * 1000}'
}
run_game --script "$work/quit.txt" >/dev/null 2>&1 # a first run: the store is made, the files are cached
menu=$(for _ in $(seq "$runs"); do first_frame_ms; done | median)
board=$(for _ in $(seq "$runs"); do first_frame_ms --level 1; done | median)
drawn_in=$(head -1 "$work/frames.log" | sed 's/.*cpu [0-9.]* s, //')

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
printf '  %-52s %8s ms   (target < 100 ms)\n' "process start to the first drawn menu frame" "$menu"
printf '  %-52s %8s ms   (target < 250 ms)\n' "process start to the dealt board (--level 1)" "$board"
printf '  %-52s %8s MB   (target < 60 MB)\n' "resident memory, board of level 100 shown" "$rss_mb"
printf '  %-52s %8s ms   (target < 4 ms)\n' "CPU per drawn frame, 20 cards turning on level 100" "$turning"
printf '  %-52s %8s s    (target < 0.04 s)\n' "CPU of a still board of level 100 over 20 s" "$still_s"
