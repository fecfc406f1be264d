#!/usr/bin/python3
"""Names the addresses a benchmark sampled (ThreadSampler.h) and prints the
functions that held the most samples, the innermost inlined one first with
the function it was inlined into beside it.

    tests/bench/name_samples.py build/tests/bench/document_bench.exe samples.txt [rows]
"""
import collections
import subprocess
import sys


def tool_prefix(exe):
    """The cross tools of the program's architecture, from its PE header."""
    with open(exe, "rb") as f:
        head = f.read(4096)
    at = int.from_bytes(head[0x3C:0x40], "little")
    machine = int.from_bytes(head[at + 4:at + 6], "little")
    return "x86_64-w64-mingw32-" if machine == 0x8664 else "i686-w64-mingw32-"


def main():
    exe, samples = sys.argv[1], sys.argv[2]
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    counts = {}
    modules = []
    with open(samples) as f:
        for line in f:
            if line.startswith("module "):
                _, base, size, name = line.split(maxsplit=3)
                modules.append((int(base, 16), int(size), name.strip()))
                continue
            address, count = line.split()
            counts[address] = int(count)
    if not counts:
        print("no samples")
        return
    addresses = sorted(counts)
    proc = subprocess.run([tool_prefix(exe) + "addr2line", "-f", "-C", "-i", "-a", "-e", exe],
                          input="\n".join(addresses) + "\n", capture_output=True, text=True).stdout.splitlines()
    # -a puts each address before its answer: one function and place per
    # inlining level, the innermost first.
    answers = []
    current = None
    for line in proc:
        if line.startswith("0x") and len(line) >= 10 and all(c in "0123456789abcdefx" for c in line):
            current = []
            answers.append(current)
        elif current is not None:
            current.append(line)
    # The 32-bit names come without the leading underscore that c++filt
    # expects; the 64-bit ones keep it.
    mangled = sorted({line for answer in answers for line in answer[0::2] if line.lstrip("_").startswith("Z")})
    plain = subprocess.run(["c++filt"], input="\n".join("_" + m.lstrip("_") for m in mangled) + "\n",
                           capture_output=True, text=True).stdout.splitlines()
    names = dict(zip(mangled, plain))
    answers = [[names.get(line, line) for line in answer] for answer in answers]
    total = sum(counts.values())
    inner = collections.Counter()
    outer = collections.Counter()
    for address, answer in zip(addresses, answers):
        functions = answer[0::2]
        if functions == ["??"]:
            # Outside the program: the module that holds the address.
            at = int(address, 16)
            functions = ["?? in " + next((name for base, size, name in modules if base <= at < base + size),
                                         "no module")]
        if not functions:
            continue
        key = functions[0] if len(functions) == 1 else functions[0] + "  [in " + functions[-1] + "]"
        inner[key] += counts[address]
        outer[functions[-1]] += counts[address]
    print(f"{total} samples")
    print("innermost:")
    for name, n in inner.most_common(rows):
        print(f"  {100.0 * n / total:5.1f} %  {name[:160]}")
    print("outermost (not inlined):")
    for name, n in outer.most_common(rows):
        print(f"  {100.0 * n / total:5.1f} %  {name[:160]}")


main()
