#!/usr/bin/env python3
"""Turns a JSON run of ondrevo_bench's Sync rows into the README's sync table (medians)."""
import json
import sys

data = json.load(open(sys.argv[1]))
rows = {}
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    # "SyncUp_program/radicale/iterations:1/manual_time" or its "_median"
    parts = b["run_name"].split("/")
    if not parts[0].startswith("Sync") or len(parts) < 2:
        continue
    figure, _, client = parts[0].partition("_")
    rows.setdefault((figure, parts[1], client), b)

names = {"SyncUp": "First sync up", "SyncDown": "First sync down", "SyncIncremental": "10 changes here",
         "SyncUnchanged": "Nothing changed"}


def ms(value):
    return f"{value / 1000:.2f} s" if value >= 1000 else f"{value:.3g} ms"


print("| Sync | Server | Program | Minimal client | Ratio | Program's own | Minimal client's own | Own ratio "
      "| vdirsyncer (its CPU) | Server's time (CPU) |")
print("|---|---|---|---|---|---|---|---|---|---|")
for figure in names:
    for server in ("radicale", "xandikos"):
        program = rows.get((figure, server, "program"))
        raw = rows.get((figure, server, "raw"))
        vdir = rows.get((figure, server, "vdirsyncer"))
        if not program or not raw:
            continue
        ratio = program["real_time"] / raw["real_time"]
        own_ratio = program["own_ms"] / raw["own_ms"] if raw.get("own_ms") else 0
        vdir_text = f"{ms(vdir['real_time'])} ({ms(vdir['cpu_ms'])})" if vdir else ""
        print(f"| {names[figure]} | {server.capitalize()} | {ms(program['real_time'])} | {ms(raw['real_time'])} "
              f"| {ratio:.2f}x | {ms(program['own_ms'])} | {ms(raw['own_ms'])} | {own_ratio:.0f}x | {vdir_text} "
              f"| {ms(raw['server_wait_ms'])} ({ms(raw['server_cpu_ms'])}) |")
