#!/bin/sh
# trackmason-cli info --json on every real recording: each line is one JSON object that parses,
# and three recorders' fields are what they wrote. Exit 77 (skipped) without python3 or recordings.
cli="$1"
real="$2"
command -v python3 >/dev/null 2>&1 || exit 77
[ -d "$real/wavinfo" ] || exit 77
# A private copy: the tool holds what it reads exclusively, also against other processes, so
# tests running in parallel must not open the shared recordings themselves.
copy=$(mktemp -d "${TMPDIR:-/tmp}/trackmason-info-XXXXXX") || exit 1
trap 'chmod -R u+w "$copy"; rm -rf "$copy"' EXIT
cp -R "$real" "$copy/real" || exit 1
real="$copy/real"
find "$real" -type f -iname '*.wav' -print0 | sort -z | xargs -0 "$cli" info --json | python3 -c '
import json, sys
objects = [json.loads(line) for line in sys.stdin]
assert len(objects) > 20, len(objects)
by_name = {o["file"].split("/wavinfo/")[-1]: o for o in objects}
sd = by_name["sounddevices/A101_3.WAV"]
assert (sd["channels"], sd["sampleRate"], sd["scene"], sd["take"]) == (2, 48000, "A101", "3"), sd
assert [t["name"] for t in sd["tracks"]] == ["MKH516 A", "Boom"], sd["tracks"]
assert sd["timecode"] == "12:40:14:00" and sd["timecodeRate"] == "24000/1001" and sd["dropFrame"] is False, sd
f8 = by_name["zoom_F8/Scene_1_2AG-T001.TAKE/Scene_1_2AG-T001_TrL_R.WAV"]
assert [(t["name"], t["interleaveIndex"]) for t in f8["tracks"]] == [("Mix-L", 1), ("Mix-R", 2)], f8
assert f8["tape"] == "WINFO" and f8["note"] == "Test 01 wavinfo", f8
assert [c["id"] for c in f8["chunks"]] == ["bext", "iXML", "fmt ", "PAD ", "data"], f8["chunks"]
mc = by_name["metacorder/Sr001-2C-01_05.WAV"]
assert [(t["name"], t["channelIndex"]) for t in mc["tracks"]] == [("Car Plant Rr", 5)], mc["tracks"]
for o in objects:
    assert o["problem"] is None or isinstance(o["problem"], str)
print(len(objects), "objects")
'
