#!/usr/bin/env python3
"""Compares Vorlix with the other Deflate compressors that are installed, file by file.

Every output is checked to inflate to its input. Sizes are of the raw Deflate streams, times are
whole processes from start to end, and memory is the largest resident set. Needs GNU time.
"""
import argparse
import dataclasses
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
GZIP_HEADER, GZIP_TRAILER, GZIP_HAS_NAME = 10, 8, 0x08


@dataclasses.dataclass
class Compressor:
    label: str
    command: list  # Takes a file's name, and writes gzip to standard output.


@dataclasses.dataclass
class Result:
    size: int
    seconds: float
    peak_kib: int


def installed_peers():
    seven_zip = next(filter(shutil.which, ["7zz", "7z"]), "7zz")
    peers = [
        ("gzip -9", "-c"),
        ("libdeflate-gzip -12", "-c"),
        (f"{seven_zip} a -tgzip -mx9 -mfb=258 -mpass=15", "-so unused.gz"),
    ]
    return [Compressor(label, f"{label} {to_stdout}".split())
            for label, to_stdout in peers if shutil.which(label.split()[0])]


def deflate_size(container):
    has_name = container[3] & GZIP_HAS_NAME
    start = container.index(0, GZIP_HEADER) + 1 if has_name else GZIP_HEADER
    return len(container) - start - GZIP_TRAILER


def run_once(compressor, path):
    # A child's peak memory counts from its parent's size, so the parent has to be a small program.
    with tempfile.NamedTemporaryFile("r") as peak, tempfile.TemporaryFile() as output:
        command = ["time", "-f%M", "-o", peak.name, *compressor.command, path]
        start = time.perf_counter()
        subprocess.run(command, stdout=output, stderr=subprocess.DEVNULL, check=True)
        seconds = time.perf_counter() - start
        output.seek(0)
        container = output.read()
        if zlib.decompress(container, wbits=31) != path.read_bytes():
            sys.exit(f"{compressor.label} does not restore {path}")
        return Result(deflate_size(container), seconds, int(peak.read()))


def total(results):
    return Result(sum(result.size for result in results), sum(result.seconds for result in results),
                  max(result.peak_kib for result in results))


def print_table(title, compressors, results, baseline):
    print(f"\n| {title} | Bytes | Size ratio | Seconds | Time ratio | Peak MiB |")
    print("|---|--:|--:|--:|--:|--:|")
    base = results[baseline]
    for compressor, result in zip(compressors, results):
        print(f"| `{compressor.label}` | {result.size:,} | {result.size / base.size:.4f} "
              f"| {result.seconds:.3f} | {result.seconds / base.seconds:.2f} "
              f"| {result.peak_kib / 1024:.0f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("directory", type=pathlib.Path)
    parser.add_argument("--program", default=ROOT / "build/release/bin/vorlixr-128m")
    parser.add_argument("--also", action="append", default=[], metavar="OPTIONS",
                        help="one more row, for Vorlix with these options: --also=--all")
    parser.add_argument("--runs", type=int, default=1, help="keep the quickest of so many runs")
    parser.add_argument("--each", action="store_true", help="print a table for each file too")
    arguments = parser.parse_args()

    files = sorted(path.resolve() for path in arguments.directory.iterdir()
                   if path.is_file() and path.stat().st_size > 0)
    if not files:
        sys.exit(f"{arguments.directory} has no file to compress")
    for program, remedy in (arguments.program, "scripts/run.sh builds it"), ("time", "install it"):
        if not shutil.which(program):
            sys.exit(f"{program} is missing: {remedy}")

    compressors = installed_peers()
    baseline = max(len(compressors) - 1, 0)  # The strongest peer.
    for options in "", *arguments.also:
        command = [arguments.program, "--c", "--v0", *shlex.split(options)]
        compressors.append(Compressor(f"vorlix {options}".strip(), command))

    by_file = []
    for path in files:
        by_file.append([min((run_once(compressor, path) for _ in range(arguments.runs)),
                            key=lambda result: result.seconds) for compressor in compressors])
        if arguments.each:
            print_table(path.name, compressors, by_file[-1], baseline)
    title = f"{len(files)} files, {sum(path.stat().st_size for path in files):,} bytes"
    print_table(title, compressors, [total(results) for results in zip(*by_file)], baseline)


if __name__ == "__main__":
    main()
