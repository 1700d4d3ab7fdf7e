#!/usr/bin/env bash
# End to end in a real window under Xvfb, driven by xdotool like a user: pick a folder in the
# tree, split a poly file, switch tabs, pick the mono set, merge it back, quit; then check the
# files. Every wait has a timeout, so a box nobody answers fails the run instead of hanging it.
#   run_e2e.sh TRACKMASON TRACKMASON_CLI E2E_WAVE_TOOL
# Exits 77 (skipped) when xvfb-run or xdotool is missing. TM_E2E_SHOTS=DIR keeps screenshots
# of both tabs there (needs imagemagick's import).
set -euo pipefail

source "$(dirname "$0")/e2e_session.sh"
app=$1 cli=$2 wavetool=$3

# The Desktop has 40 folders beside it, so that the tree can scroll it to its top row.
home="$work/home"
desktop="$home/Desktop"
mkdir -p "$desktop/Recordings" "$desktop/Stems" "$desktop/Merged"
for i in $(seq -w 0 39); do mkdir "$home/zz$i"; done
"$wavetool" make-poly "$desktop/Recordings/take.wav" 4 30000 || fail "cannot write the poly recording"

export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 XDG_DESKTOP_DIR="$desktop"
start
places
# The second tab.
mono_tab=(394 $((menu + $(py 6) + 12)))

# Poly to Mono: open the Desktop, pick Recordings (after Merged), all its files, split them.
click "${tree_top_row[@]}"
keys Right Down Down
click "${all_button[@]}"
click "${out_edit[@]}"
type_text "$desktop/Stems"
click "${convert[@]}"
split_done() {
  for n in 1 2 3 4; do [ -f "$desktop/Stems/take/take_$n.wav" ] || return 1; done
  one_window
}
wait_until 30 "the split to finish" split_done
shot poly-to-mono

# Mono to Poly: the tree lists Stems afresh when the Desktop is opened again; pick Stems/take.
click "${mono_tab[@]}"
click "${tree_top_row[@]}"
keys Left Right Down Down Down Right Down
click "${first_target[@]}"
shot mono-to-poly
click "${out_edit[@]}"
type_text "$desktop/Merged"
click "${convert[@]}"
merge_done() { [ -f "$desktop/Merged/take.wav" ] && one_window; }
wait_until 30 "the merge to finish" merge_done

# "File" > "Exit".
click 16 $((menu / 2))
keys Down Return
ended

# Every channel went to its own mono file and came back to its place in the merged file.
for n in 1 2 3 4; do
  "$wavetool" same-channel "$desktop/Recordings/take.wav" "$n" "$desktop/Stems/take/take_$n.wav" 1 ||
    fail "mono file $n does not hold channel $n"
  "$wavetool" same-channel "$desktop/Recordings/take.wav" "$n" "$desktop/Merged/take.wav" "$n" ||
    fail "the merged file's channel $n is not the source's"
done
[ "$("$cli" sets "$desktop/Stems/take")" = "$(printf 'take\t1,2,3,4')" ] || fail "trackmason-cli sets does not see the mono set"
"$cli" list "$desktop/Merged" | grep -q "^take.wav	4	" || fail "trackmason-cli list does not see a 4-channel take.wav"
echo "PASSED: split and merged back through the window"
