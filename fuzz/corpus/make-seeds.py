#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the built-in virtual cars' answers.

Usage: fuzz/corpus/make-seeds.py PATH/TO/velmotra-cli

Every built-in car is detected and every unit it carries is read on every page of its window through the
console; the trace logs of those runs give each exchange's request and answer, which become the seeds of
the target that decodes them. A seed's name is the SHA-1 of its bytes; each run empties the folders and
writes them anew.
"""

import concurrent.futures
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent.parent
HEX = re.compile(r"^[0-9a-fA-F]{2}$")

# The console's unit names, the trace log each writes, and the pages to ask for (the console refuses a page
# the window does not have).
UNITS = {
    "aps6": ("aps6.log", range(0, 4)),
    "aps61": ("aps61.log", range(0, 4)),
    "body": ("eplux.log", range(0, 6)),
    "emur": ("emur.log", range(0, 4)),
    "mando": ("mando.log", range(0, 4)),
    "airbag": ("pb.log", range(0, 4)),
}
UNIT_TARGET = {"aps6": "ImmobilizerAnswerFuzz", "aps61": "ImmobilizerAnswerFuzz", "body": "BodyAnswerFuzz",
               "emur": "SteeringAnswerFuzz", "mando": "SteeringAnswerFuzz", "airbag": "AirbagAnswerFuzz"}
ENGINE_PAGES = range(0, 5)
# Each trace log's exchanges from the first run that wrote it, for the car-file seeds.
FIRST_EXCHANGES = {}


def exchanges(log: pathlib.Path):
    """(request, answer) byte pairs of a trace log; an answer line may go on in the next lines."""
    text = log.read_bytes().decode("cp1251", errors="replace").replace("\r\n", "\n")
    request, answer, wanted = None, None, 0
    for line in text.split("\n"):
        if answer is not None and len(answer) < wanted and line and not line.startswith(("Запрос:", "Ответ:")):
            answer += [int(t, 16) for t in line.split("\t")[0].split() if HEX.match(t)]
            if len(answer) >= wanted:
                yield request, bytes(answer)
                answer = None
            continue
        if answer is not None:
            yield request, bytes(answer)
            answer = None
        if line.startswith("Запрос:"):
            request = bytes(int(t, 16) for t in line[len("Запрос:"):].split() if HEX.match(t))
        elif line.startswith("Ответ:") and request is not None:
            answer = [int(t, 16) for t in line[len("Ответ:"):].lstrip("\t").split("\t")[0].split() if HEX.match(t)]
            length = answer[1] if answer[:1] == [0x80] and len(answer) > 1 else (answer[0] & 0x3F if answer else 0)
            wanted = length + 4
    if answer is not None:
        yield request, bytes(answer)


def run(cli, args):
    """The trace logs a console run leaves, by file name, as exchanges."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([cli, "--dir", folder] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300, check=False)
        return {p.name: list(exchanges(p)) for p in (pathlib.Path(folder) / "LOG").glob("*.log")}


def jobs(listing):
    """(target, the seed's prefix, log file, console arguments) of every run; detection's prefix is None, as
    its seeds start with the request's address and service id."""
    for line in listing.splitlines():
        name, description = line.split("\t", 1)
        port = ["--port", "sim:" + name]
        for gaz in ([], ["--gaz"]):
            yield "DetectionAnswerFuzz", None, "define.log", port + ["detect"] + gaz
        engine = re.search(r"\(тип (\d+)\)", description)
        if engine and int(engine.group(1)) > 0:
            unit_type = int(engine.group(1))
            for page in ENGINE_PAGES:
                yield ("EngineAnswerFuzz", bytes([unit_type, page]), "ECU.log",
                       port + ["engine", str(unit_type), "--page", str(page)])
        # Only the cars that list units besides the engine carry them; asking an absent unit costs time.
        if ":" not in description and "ЭМУР" not in description:
            continue
        for unit, (log, pages) in UNITS.items():
            for page in pages:
                yield UNIT_TARGET[unit], b"", log, port + ["unit", unit, "--page", str(page)]


def main():
    cli = pathlib.Path(sys.argv[1]).resolve()
    seeds = {}
    kinds = set()

    # One seed per kind of answer: its bytes past the kind differ only in values, which the fuzzer varies
    # anyway, and a few hundred seeds in all are plenty.
    def add(target, data, kind=None):
        key = (target, bytes(data) if kind is None else kind)
        if data and key not in kinds:
            kinds.add(key)
            seeds.setdefault(target, set()).add(bytes(data))

    listing = subprocess.run([cli, "sim", "--list"], capture_output=True, text=True, check=True).stdout.strip()
    todo = list(jobs(listing))
    # The runs mostly wait on the line's timing, so many go at once.
    with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
        results = list(pool.map(lambda job: run(cli, job[3]), todo))
    for (target, prefix, log, _), logs in zip(todo, results):
        for name, pairs in logs.items():
            FIRST_EXCHANGES.setdefault(name, pairs)
        for request, answer in logs.get(log, []):
            # The kind: source, service id and record of the answer, with the request's address and
            # service id for detection, the engine type for an engine (the first page it came on stands for
            # the others).
            kind = answer[2:5]
            if prefix is None:
                if len(request) > 3:
                    add(target, bytes([request[1], request[3]]) + answer, bytes([request[1], request[3]]) + kind)
                    add("LineFuzz", answer, kind)
            else:
                add(target, prefix + answer, prefix[:1] + kind)

    # Car files: the documented example, and for each trace log seen its first exchanges as a short car.
    add("CarFileFuzz", (REPO / "docs" / "example-car.log").read_bytes())
    for pairs in FIRST_EXCHANGES.values():
        text = ""
        for request, answer in pairs:
            lines = f"Запрос:\t{request.hex(' ')}\nОтвет:\t{answer.hex(' ')}\n"
            if len((text + lines).encode()) > 600:
                break
            text += lines
        add("CarFileFuzz", text.encode())
    # Typed input: a unit address, and a request with the byte to step.
    for typed in ("10", "10|", "10 21 01|", "C0 1A 80|3", "28 18 00 FF 00|2", "xx|zz", "|"):
        add("ToolInputFuzz", typed.encode())

    for target, datas in sorted(seeds.items()):
        out = HERE / target
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir()
        for data in datas:
            (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
        print(f"{target}: {len(datas)}")


if __name__ == "__main__":
    main()
