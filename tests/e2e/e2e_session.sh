# The part every end-to-end run shares, sourced by each after its "set -euo pipefail": the run
# under Xvfb (exit 77, skipped, when xvfb-run or xdotool is missing), the work folder removed at
# the end, fail with a screenshot and the application's output, waits with a timeout, the main
# window found, measured and driven with xdotool, and its end. TM_E2E_SHOTS=DIR keeps screenshots there.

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

windows() { timeout 5 xdotool search --onlyvisible --name '^Trackmason$' 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }
one_window() { [ "$(window_count)" -eq 1 ]; }

# start ARGS...: the application ($app) with these arguments; sets pid, wid and menu, the height
# of the menu bar above the client area (424 x 337 dialog units, 742 x 548 pixels).
start() {
  # A sanitizer build reports what the session's libraries keep; our own leaks still fail the run.
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp" "$app" "$@" >"$work/app.log" 2>&1 &
  pid=$!
  wait_until 20 "the main window" one_window
  wid=$(windows | head -n 1)
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" -eq 742 ] || fail "the main window is $WIDTH pixels wide, not 742: the dialog font is not DejaVu Sans 8 pt at 96 dpi"
  menu=$((HEIGHT - 548))
}

# ended: waits for the application to end, which must be with status 0.
ended() {
  app_gone() { ! kill -0 "$pid" 2>/dev/null; }
  wait_until 10 "the application to end" app_gone
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the application ended with status $status"
}

# Places from the templates in dialog units: DejaVu Sans 8 pt at 96 dpi gives 7 x 13 base
# units, x = du * 7 / 4 and y = du * 13 / 8 pixels.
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

# The tree's top row, and the controls that both pages have at the same place, with the Mono to
# Poly page's first target row; after start, since they stand below the menu bar.
places() {
  tree_top_row=(60 $((menu + 10)))
  out_edit=($(page_x 189) $(page_y 234))
  convert=($(page_x 189) $(page_y 285))
  all_button=($(page_x 183) $(page_y 192))
  first_target=($(page_x 60) $(($(page_y 60) + 30)))
}
