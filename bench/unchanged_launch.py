"""Launch to exit on the terminal, for a notice that has not changed in a long while.

  unchanged_launch.py PROGRAM... [--rounds N]

Copies the sample notice into a temporary folder and sets its times an hour
back (its change time is then left alone long enough before the first
round). Each round runs every PROGRAM once, in an order that rotates from
round to round, without a terminal (stdin /dev/null, no DISPLAY: the
dialog is printed and the program ends), and times it from the start to
the exit, whose status must be 0. Prints a Markdown table of each one's
median, 10th and 90th percentile. Rounds default to 300.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    args = sys.argv[1:]
    rounds = 300
    if "--rounds" in args:
        at = args.index("--rounds")
        rounds = int(args[at + 1])
        del args[at:at + 2]
    programs = [os.path.abspath(p) for p in args]
    folder = tempfile.mkdtemp(prefix="zprava-bench-")
    try:
        notice = shutil.copy(os.path.join(ROOT, "example", "Zprava.ini"), folder)
        hour_ago = time.time() - 3600
        os.utime(notice, (hour_ago, hour_ago))
        time.sleep(0.5)  # the change time the copy set lies behind the quiet time
        env = {"PATH": os.environ.get("PATH", "/usr/bin"), "LC_ALL": "C.UTF-8"}
        times = {p: [] for p in programs}
        for n in range(rounds + 2):  # two rounds to warm the caches
            for i in range(len(programs)):
                program = programs[(n + i) % len(programs)]
                start = time.perf_counter()
                done = subprocess.run([program], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL)
                seconds = time.perf_counter() - start
                if done.returncode != 0:
                    sys.exit(f"{program} ended with {done.returncode}")
                if n >= 2:
                    times[program].append(seconds * 1000)
        print("| program | median ms | 10th | 90th |")
        print("|---|---|---|---|")
        for program, ms in times.items():
            tenths = statistics.quantiles(ms, n=10)
            print(f"| {program} | {statistics.median(ms):.2f} | {tenths[0]:.2f} | {tenths[-1]:.2f} |")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
