#!/usr/bin/env bash
# Tries the README's commands as a new user would, on a fresh Debian 12: makes a
# minimal root with debootstrap (git, make, ca-certificates and sudo, nothing
# else), clones the project into it as an ordinary user who may use sudo, and
# runs `make test` there (with the Debian source package built and checked by
# lintian among the tests), or with --play `make play` under a virtual display,
# checking that the main menu comes up. It reports the time taken and what was
# installed. The machine's own packages, Node.js and caches are out of sight, so
# a package missing from the project's lists shows here.
#
#   sudo tools/fresh-debian.sh [--play] [--keep] [--root DIR] [--repo DIR]
#
#   --play      run `make play` under xvfb-run instead of `make test`
#   --keep      leave the root in place afterwards (it is removed otherwise)
#   --root DIR  make the root in DIR (an empty or missing folder)
#   --repo DIR  clone this repository (default: the one this script is in);
#               only what is committed is cloned, as CI clones it
#
# The mirrors are Debian's own (DEBIAN_MIRROR, DEBIAN_SECURITY_MIRROR to use
# others); the machine's extra trusted certificates and its apt settings for
# reaching the mirrors are copied in. Needs root and minutes of downloads, so it
# is not part of `make test`.
set -euo pipefail

tool=fresh-debian
say() { echo "$tool: $*"; }
die() {
    echo "$tool: $*" >&2
    exit 1
}

play=false keep=false root="" repo="$(cd "$(dirname "$0")/.." && pwd)"
while (($#)); do
    case "$1" in
    --play) play=true ;;
    --keep) keep=true ;;
    --root) root="${2:?--root needs a folder}" && shift ;;
    --repo) repo="${2:?--repo needs a folder}" && shift ;;
    -h | --help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' && exit 0 ;;
    *) die "unknown option '$1' (see --help)" ;;
    esac
    shift
done

((EUID == 0)) || die "run it as root (sudo $0): it makes a Debian root with debootstrap and mounts /proc in it"
command -v debootstrap >/dev/null || die "debootstrap not found; install it with: apt-get install debootstrap"
git -C "$repo" rev-parse --verify -q HEAD >/dev/null || die "$repo is not a git repository with a commit to clone"

mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security="${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
user=parent
home="/home/$user"

if [[ -z "$root" ]]; then
    root="$(mktemp -d /var/tmp/peekapair-fresh.XXXXXX)"
elif [[ -e "$root" && -n "$(ls -A "$root")" ]]; then
    die "$root is not empty; give an empty or missing folder"
fi
mkdir -p "$root"
root="$(cd "$root" && pwd)"

# Everything mounted in the root is unmounted, and the root removed, however the
# run ends; a mount still held stops the removal rather than reach the host.
mounted=()
cleanup() {
    local status=$?
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" || true
    done
    if $keep; then
        say "the root is kept in $root"
    elif findmnt -R "$root" >/dev/null 2>&1; then
        echo "$tool: something is still mounted under $root; not removing it" >&2
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in_root() { # TYPE-or-bind SOURCE TARGET
    local target="$root/$3"
    mkdir -p "$target"
    if [[ "$1" == bind ]]; then
        mount --rbind "$2" "$target" && mount --make-rslave "$target"
    else
        mount -t "$1" "$2" "$target"
    fi
    mounted+=("$target")
}

in_root() { chroot "$root" "$@"; }
as_user() { in_root runuser -l "$user" -c "$1"; }

# What dpkg has installed: packages, and their installed size in MB.
# shellcheck disable=SC2016 # dpkg-query's fields, not the shell's
installed_count() { in_root dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$'; }
installed_mb() {
    # shellcheck disable=SC2016
    in_root dpkg-query -W -f='${db:Status-Status} ${Installed-Size}\n' |
        awk '$1 == "installed" { kb += $2 } END { printf "%d", kb / 1024 }'
}
downloaded_mb() { du -sm "$root/var/cache/apt/archives" | cut -f1; }

make_root() {
    say "making a Debian 12 minimal root in $root from $mirror"
    debootstrap --variant=minbase --include=git,make,ca-certificates,sudo bookworm "$root" "$mirror" \
        >"$root.debootstrap.log" 2>&1 || die "debootstrap failed; its log: $root.debootstrap.log"
    rm -f "$root.debootstrap.log"
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
    # How this machine reaches the mirrors (a proxy, a mirror whose release files
    # are older than their validity), so that the root reaches them the same way.
    apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
        >"$root/etc/apt/apt.conf.d/99reach-the-mirrors" || true
    # The machine's own trusted certificates, for the npm registry behind the same network.
    if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
    in_root update-ca-certificates >/dev/null 2>&1 || die "update-ca-certificates failed in the root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # sudo looks its host's name up.
    echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
    in_root apt-get clean
}

add_user() {
    in_root useradd -m -s /bin/bash "$user"
    # A parent's own machine asks for their password; nobody is there to type it.
    echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
    chmod 0440 "$root/etc/sudoers.d/$user"
    git clone --quiet --no-hardlinks "$repo" "$root$home/peekapair"
    in_root chown -R "$user:$user" "$home/peekapair"
    say "cloned $(git -C "$repo" log -1 --format='%h %s' HEAD)"
    # Node.js in the root trusts the same certificates as the rest of the system.
    echo 'export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt' >>"$root$home/.profile"
}

# The menu check: the window comes up on the virtual display, the main menu is
# shown, and a screenshot of it is taken.
menu_check_script() {
    cat <<'EOF'
frames 30
objects Menu/MainMenu
screenshot /home/parent/menu.png
quit
EOF
}

run_make() { # play|test
    local what="$1" command
    if [[ "$what" == play ]]; then
        menu_check_script >"$root$home/menu-check.txt"
        command="cd peekapair && xvfb-run -a -s '-screen 0 1280x800x24' make play ARGS='--script $home/menu-check.txt'"
    else
        # The Debian source package's build is too slow for every test run, not for this one.
        command="cd peekapair && make test CMAKE_FLAGS='-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEEKAPAIR_TEST_DEB_SOURCE=ON'"
    fi
    say "running 'make $what' as $user"
    local start=$SECONDS
    as_user "$command" 2>&1 | tee "$root$home/make-$what.log" | sed "s/^/  | /"
    local status=${PIPESTATUS[0]}
    elapsed=$((SECONDS - start))
    return "$status"
}

check_menu() {
    local log="$root$home/make-play.log"
    grep -qF '{"path":"Menu/MainMenu","active":true,"activeInHierarchy":true' "$log" ||
        die "make play ran, but the main menu was not shown (see $log)"
    [[ -s "$root$home/menu.png" ]] || die "make play ran, but took no screenshot of the menu"
    cp "$root$home/menu.png" "${root}.menu.png"
    say "the main menu came up; its screenshot: ${root}.menu.png"
}

make_root
mount_in_root proc proc proc
mount_in_root sysfs sys sys
mount_in_root bind /dev dev
add_user
if $play; then
    # The virtual display stands in for the parent's screen; it is not part of
    # what `make play` installs.
    in_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
    in_root apt-get clean
fi

packages_before=$(installed_count) mb_before=$(installed_mb)
elapsed=0
if $play; then what="play"; else what="test"; fi
status=0
run_make "$what" || status=$?
packages=$(($(installed_count) - packages_before)) mb=$(($(installed_mb) - mb_before))
npm_mb=0
[[ -d "$root$home/peekapair/node_modules" ]] && npm_mb=$(du -sm "$root$home/peekapair/node_modules" | cut -f1)
((status == 0)) || die "make $what failed after $((elapsed / 60)) min $((elapsed % 60)) s (exit $status)"
$play && check_menu
say "make $what passed in $((elapsed / 60)) min $((elapsed % 60)) s on $(nproc) cores;" \
    "it installed $packages Debian packages ($mb MB installed, $(downloaded_mb) MB downloaded)" \
    "and $npm_mb MB of npm packages"
