#!/usr/bin/env python3
"""Whole-process start-up beside its floor: `tessary --help` (the dynamic loader and nothing else),
`--headless --frames 1` (a start and one frame, with a save made by one earlier run) and
`--headless --autoplay --levels 1` (a start, one level played, the next loaded). Each binary given is run
interleaved with the others, RUNS times per case; the medians and their ratio to the same binary's
`--help` are printed. With --callgrind, one run of each case under callgrind gives instructions instead
(from an empty data folder for the level run).

Usage: bench/startup_ratios.py [--runs N] [--callgrind] [binary ...]   (default build/release/app/tessary)
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

CASES = {
    "help": ["--help"],
    "frames 1": ["--headless", "--frames", "1", "--data-dir", "{data}"],
    "levels 1": ["--headless", "--autoplay", "--levels", "1", "--data-dir", "{data}"],
}


def command(binary, case, data):
    return [binary] + [a.format(data=data) for a in CASES[case]]


def instructions(binary, case, data):
    if case == "levels 1":
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command(binary, case, data),
                         capture_output=True, text=True)
    found = re.search(r"refs:\s+([\d,]+)", run.stderr)
    return int(found.group(1).replace(",", "")) if found else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("binaries", nargs="*", default=["build/release/app/tessary"])
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="startup-ratios-")
    try:
        data = {b: os.path.join(root, str(i)) for i, b in enumerate(args.binaries)}
        for b in args.binaries:  # the save that --frames 1 reads
            os.makedirs(data[b])
            subprocess.run(command(b, "frames 1", data[b]), capture_output=True)
        figures = {(b, c): [] for b in args.binaries for c in CASES}
        rounds = 1 if args.callgrind else args.runs
        for _ in range(rounds):
            for c in CASES:
                for b in args.binaries:
                    if args.callgrind:
                        figures[(b, c)].append(instructions(b, c, data[b]))
                    else:
                        start = time.perf_counter()
                        subprocess.run(command(b, c, data[b]), capture_output=True)
                        figures[(b, c)].append((time.perf_counter() - start) * 1000)
        unit = "M Ir" if args.callgrind else "ms"
        for b in args.binaries:
            floor = statistics.median(figures[(b, "help")])
            cells = []
            for c in CASES:
                m = statistics.median(figures[(b, c)])
                shown = m / 1e6 if args.callgrind else m
                cells.append(f"{c}: {shown:.1f} {unit} ({m / floor:.2f}x)")
            print(f"{b}: " + ", ".join(cells))
        print("load average: %.1f %.1f %.1f" % os.getloadavg())
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
