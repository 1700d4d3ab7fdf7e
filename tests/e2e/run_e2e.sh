#!/usr/bin/env bash
# End to end in a real window under Xvfb, driven by xdotool like a user: pick a folder in the
# tree, split a poly file, switch tabs, pick the mono set, merge it back, quit; then check the
# files. Every wait has a timeout, so a box nobody answers fails the run instead of hanging it.
#   run_e2e.sh TRACKMASON TRACKMASON_CLI E2E_WAVE_TOOL
# Exits 77 (skipped) when xvfb-run or xdotool is missing. TM_E2E_SHOTS=DIR keeps screenshots
# of both tabs there (needs imagemagick's import).
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (apt-get install xvfb xauth xdotool)"
      exit 77
    fi
  done
  exec timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift
app=$1 cli=$2 wavetool=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/trackmason-e2e-XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if command -v import >/dev/null; then
    import -window root "${TM_E2E_SHOTS:-$work}/failure.png" 2>/dev/null || true
    echo "screen at the failure: ${TM_E2E_SHOTS:-$work}/failure.png (removed with the work folder unless TM_E2E_SHOTS is set)" >&2
  fi
  [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log" >&2
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: polls every 0.1 s.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

shot() {
  if [ -n "${TM_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$TM_E2E_SHOTS"
    import -window root "$TM_E2E_SHOTS/$1.png"
  fi
}

# The Desktop has 40 folders beside it, so that the tree can scroll it to its top row.
home="$work/home"
desktop="$home/Desktop"
mkdir -p "$desktop/Recordings" "$desktop/Stems" "$desktop/Merged"
for i in $(seq -w 0 39); do mkdir "$home/zz$i"; done
"$wavetool" make-poly "$desktop/Recordings/take.wav" 4 30000 || fail "cannot write the poly recording"

export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 XDG_DESKTOP_DIR="$desktop"
# A sanitizer build reports what the session's libraries keep; our own leaks still fail the run.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp" "$app" >"$work/app.log" 2>&1 &
pid=$!

windows() { timeout 5 xdotool search --onlyvisible --name '^Trackmason$' 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }
one_window() { [ "$(window_count)" -eq 1 ]; }
wait_until 20 "the main window" one_window
wid=$(windows | head -n 1)

# Places from the templates in dialog units: DejaVu Sans 8 pt at 96 dpi gives 7 x 13 base
# units, x = du * 7 / 4 and y = du * 13 / 8 pixels. The client area (424 x 337 units) is
# 742 x 548 pixels below the menu bar.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 742 ] || fail "the main window is $WIDTH pixels wide, not 742: the dialog font is not DejaVu Sans 8 pt at 96 dpi"
menu=$((HEIGHT - 548))
px() { echo $(((($1) * 7 + 2) / 4)); }
py() { echo $(((($1) * 13 + 4) / 8)); }
# A page stands at 2, 25 pixels in the tab control, which stands at 144, 6 units.
page_x() { echo $(($(px 144) + 2 + $(px "$1"))); }
page_y() { echo $((menu + $(py 6) + 25 + $(py "$1"))); }

click() { timeout 5 xdotool mousemove --window "$wid" --sync "$1" "$2" click 1; sleep 0.2; }
# Without a window manager the keyboard focus is lost when a dialog closes: take it back first.
focus() { timeout 5 xdotool windowfocus --sync "$wid" || true; }
keys() { focus; timeout 5 xdotool key --delay 120 "$@"; sleep 0.3; }
type_text() { focus; timeout 10 xdotool type --delay 20 "$1"; sleep 0.2; }

# The tree's top row (the Desktop, scrolled there at start), the second tab, the controls that
# both pages have at the same place, and the Mono to Poly page's first target row.
tree_top_row=(60 $((menu + 10)))
mono_tab=(394 $((menu + $(py 6) + 12)))
out_edit=($(page_x 189) $(page_y 234))
convert=($(page_x 189) $(page_y 285))
all_button=($(page_x 183) $(page_y 192))
first_target=($(page_x 60) $(($(page_y 60) + 30)))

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
app_gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 10 "the application to end" app_gone
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the application ended with status $status"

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
