#!/usr/bin/env python3
"""Turns a JSON run of ondrevo_bench into the README's performance table (medians and ratios)."""
import json
import sys

data = json.load(open(sys.argv[1]))
rows = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") not in (None, "median") or b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    rows.setdefault(name, b)

def fmt(b):
    t = b["real_time"]
    unit = b["time_unit"]
    return f"{t:.3g} {unit}"

seen = set()
print("| Figure | Program | Raw SQLite reference | Ratio | Notes |")
print("|---|---|---|---|---|")
for name, b in rows.items():
    if name in seen:
        continue
    base, _, arg = name.partition("/")
    if base.endswith("_program"):
        figure = base[: -len("_program")]
        raw_name = figure + "_raw" + ("/" + arg if arg else "")
        raw = rows.get(raw_name)
        seen.update({name, raw_name})
        ratio = f"{b['real_time'] / raw['real_time']:.2f}x" if raw and raw["time_unit"] == b["time_unit"] else ""
        notes = ", ".join(f"{k}={v:g}" for k, v in b.items() if k in ("entries", "pages", "peak_MiB", "peak_x", "engine_MiB", "bytes"))
        notes = ", ".join(filter(None, [b.get("label", ""), notes]))
        print(f"| {figure}{'/' + arg if arg else ''} | {fmt(b)} | {fmt(raw) if raw else ''} | {ratio} | {notes} |")
    elif not base.endswith("_raw"):
        seen.add(name)
        notes = ", ".join(f"{k}={v:g}" for k, v in b.items() if k in ("entries", "pages", "peak_MiB", "peak_x", "engine_MiB", "bytes"))
        notes = ", ".join(filter(None, [b.get("label", ""), notes]))
        print(f"| {name} | {fmt(b)} | | | {notes} |")
