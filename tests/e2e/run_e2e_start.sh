#!/usr/bin/env bash
# End to end in a real window under Xvfb, driven by xdotool: the window opened on files and
# folders from the command line, the pages switched with Ctrl+Tab and Ctrl+Shift+Tab, and a
# folder made after start found by opening its parent in the tree, whose top row is the Desktop.
# Each run is checked by the files its conversion writes.
#   run_e2e_start.sh TRACKMASON TRACKMASON_CLI E2E_WAVE_TOOL E2E_DRAG_SOURCE
# Exits 77 (skipped) when xvfb-run or xdotool is missing. TM_E2E_SHOTS=DIR keeps screenshots
# of both tabs there (needs imagemagick's import).
set -euo pipefail

source "$(dirname "$0")/e2e_session.sh"
app=$1 cli=$2 wavetool=$3 dragsource=$4

home="$work/home"
desktop="$home/Desktop"
mkdir -p "$desktop/Recordings" "$desktop/Stems" "$desktop/Merged" "$work/sets" "$work/out1" "$work/out2" "$work/out3"
for i in $(seq -w 0 39); do mkdir "$home/zz$i"; done
"$wavetool" make-poly "$desktop/Recordings/take.wav" 4 30000 || fail "cannot write the poly recording"
"$cli" split --quiet --out "$work/sets" "$desktop/Recordings/take.wav" || fail "cannot split the set"
export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 XDG_DESKTOP_DIR="$desktop"

quit() {
  keys ctrl+q
  ended
}

# 1. trackmason FILE: the file is in the Source File list at once; Convert splits it.
start "$desktop/Recordings/take.wav"
places
click "${out_edit[@]}"
type_text "$work/out1"
click "${convert[@]}"
split_done() { for n in 1 2 3 4; do [ -f "$work/out1/take/take_$n.wav" ] || return 1; done; one_window; }
wait_until 30 "the split of the file given on the command line" split_done
quit

# 2. trackmason FOLDER: the tree opens there; Ctrl+Tab reaches Mono to Poly, which lists the
# folder's set; merged; Ctrl+Shift+Tab goes back to Poly to Mono, whose "All" takes the set's files.
start "$work/sets/take"
places
keys ctrl+Tab
click "${first_target[@]}"
click "${out_edit[@]}"
type_text "$work/out2"
click "${convert[@]}"
merge_done() { [ -f "$work/out2/take.wav" ] && one_window; }
wait_until 30 "the merge after Ctrl+Tab" merge_done
keys ctrl+shift+Tab
click "${all_button[@]}"
click "${out_edit[@]}"
type_text "$work/out3"
click "${convert[@]}"
mono_split_done() { [ -f "$work/out3/take_1/take_1_1.wav" ] && [ -f "$work/out3/take_4/take_4_1.wav" ] && one_window; }
wait_until 30 "the split after Ctrl+Shift+Tab" mono_split_done
quit

# 3. A folder made after start: the Desktop is the tree's top row; opening it lists the new
# folder first, where "All" finds its recording.
start
places
mkdir "$desktop/Aardvark"
cp "$desktop/Recordings/take.wav" "$desktop/Aardvark/late.wav"
click "${tree_top_row[@]}"
keys Right Down
click "${all_button[@]}"
click "${out_edit[@]}"
type_text "$desktop/Stems"
click "${convert[@]}"
late_done() { [ -f "$desktop/Stems/late/late_4.wav" ] && one_window; }
wait_until 30 "the split of the folder made after start" late_done
quit

# 4. A drop of two files from another program's window on the Source File list: two rows, split.
mkdir -p "$work/dropped" "$work/out4"
cp "$desktop/Recordings/take.wav" "$work/dropped/first.wav"
cp "$desktop/Recordings/take.wav" "$work/dropped/second.wav"
start
places
"$dragsource" "$work/dropped/first.wav" "$work/dropped/second.wav" >"$work/drag.log" 2>&1 &
dragpid=$!
source_window() { timeout 5 xdotool search --onlyvisible --name '^drag source$' 2>/dev/null | grep -q .; }
wait_until 20 "the drag source's window" source_window
eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid")"
source_row=($((X + $(page_x 60))) $((Y + $(page_y 130))))
timeout 5 xdotool mousemove --sync 60 40 mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6; do timeout 5 xdotool mousemove --sync $((60 + (source_row[0] - 60) * step / 6)) $((40 + (source_row[1] - 40) * step / 6)); sleep 0.1; done
sleep 0.3
timeout 5 xdotool mouseup 1
sleep 0.5
kill "$dragpid" 2>/dev/null || true
click "${out_edit[@]}"
type_text "$work/out4"
click "${convert[@]}"
drop_done() { [ -f "$work/out4/first/first_4.wav" ] && [ -f "$work/out4/second/second_4.wav" ] && one_window; }
wait_until 30 "the split of the two dropped files" drop_done
quit

for n in 1 2 3 4; do
  "$wavetool" same-channel "$desktop/Recordings/take.wav" "$n" "$work/out1/take/take_$n.wav" 1 ||
    fail "mono file $n of the file argument does not hold channel $n"
  "$wavetool" same-channel "$desktop/Recordings/take.wav" "$n" "$work/out2/take.wav" "$n" ||
    fail "channel $n of the merge after Ctrl+Tab is not the source's"
  "$wavetool" same-channel "$desktop/Recordings/take.wav" "$n" "$desktop/Stems/late/late_$n.wav" 1 ||
    fail "mono file $n of the late folder does not hold channel $n"
done
echo "PASSED: file and folder arguments, Ctrl+Tab both ways, a folder made after start, a drop of two files"
