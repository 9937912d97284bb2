#!/usr/bin/env bash
# The game's licence as an installed copy carries it: every installed file under
# a licence of the copyright file (tools/check_licences.py), the licence's full
# text in LICENSE, and the same licence in the metainfo.
# Usage: licences.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$1" source_dir="$2" app_id="$3"

make_scratch
DESTDIR="$dir/stage" cmake --install "$build" --prefix /usr >"$dir/install.log" ||
    fail "cmake --install failed: $(cat "$dir/install.log")"
python3 -B "$source_dir/tools/check_licences.py" "$dir/stage/usr/share/doc/peekapair/copyright" \
    --installed "$dir/stage/usr" || fail "an installed file is under no licence of the copyright file"

# The full text, as Debian ships it, where it has it.
gpl=/usr/share/common-licenses/GPL-3
if ! grep -q 'GNU GENERAL PUBLIC LICENSE' "$source_dir/LICENSE" ||
    ! grep -q 'Version 3, 29 June 2007' "$source_dir/LICENSE"; then
    fail "LICENSE is not the GPL version 3"
fi
if [[ -f "$gpl" ]]; then cmp -s "$gpl" "$source_dir/LICENSE" || fail "LICENSE differs from $gpl"; fi
metainfo="$dir/stage/usr/share/metainfo/$app_id.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo's licence is $(grep project_license "$metainfo")"
grep -q '^License: GPL-3+$' "$dir/stage/usr/share/doc/peekapair/copyright" ||
    fail "the copyright file does not put the game under GPL-3+"
echo "licences checked"
