# shellcheck shell=bash
# What the same-*.sh checks share: they compare two builds of the game, given
# as their two arguments, by playing console scripts on both. Sourced with the
# caller's arguments, after it sets tool (its name); makes work, a scratch folder.
: "${tool:?}"
if (($# != 2)); then
    echo "usage: $0 PROGRAM_A PROGRAM_B" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Plays one console script on both builds with the same options, and fails when
# either fails or the two print anything different.
#   play_two WHEN PROGRAM_A PROGRAM_B SCRIPT [OPTION...]
# WHEN names the run in a message ("with seed 7", "in portrait").
play_two() {
    local when=$1 a=$2 b=$3 script=$4
    shift 4
    local side program
    for side in a b; do
        program=$a
        [[ $side == b ]] && program=$b
        rm -rf "$work/data"
        printf '%s' "$script" |
            "$program" --headless --data-dir "$work/data" --settings "$work/settings.json" "$@" \
                >"$work/$side.out" 2>"$work/$side.err" || {
            echo "$tool: $program failed $when:" >&2
            grep -m3 '"error"' "$work/$side.out" >&2 || true
            cat "$work/$side.err" >&2
            exit 1
        }
    done
    if ! cmp -s "$work/a.out" "$work/b.out"; then
        echo "$tool: $a and $b print differently $when:" >&2
        { diff "$work/a.out" "$work/b.out" || true; } | head -4 | cut -c1-300 >&2
        exit 1
    fi
    [[ -s $work/a.out ]] || { echo "$tool: no output $when" >&2; exit 1; }
}
