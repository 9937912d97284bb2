# shellcheck shell=bash
# Plays one console script on two builds of the game with the same options, and
# fails when either fails or the two print anything different. Sourced by the
# same-*.sh checks, which set tool (their name) and work (a scratch folder).
#   play_two WHEN PROGRAM_A PROGRAM_B SCRIPT [OPTION...]
# WHEN names the run in a message ("with seed 7", "in portrait").
play_two() {
    : "${tool:?}" "${work:?}"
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
