"""The real korvlib started on a data folder whose file is no data file: tezo.lib a FIFO, a
link to /dev/zero or a 40 GB sparse file, tezo.unt a link to /dev/urandom, tezo.nam with
400 MiB of nothing past its last record. Each start-up ends at once with status 1: the
console shows the loading lines and the error text of that file as the old system wrote
them, and the line of advice names the file and why it was refused, without the program
ever waiting on the FIFO or reading the device or the sparse file into memory."""

import os
import pty
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

LOADING = {
    "tezo.sys": "システム　ファイルローディング........",
    "tezo.lib": "ライブラリファイルローディング........",
    "tezo.unt": "ユニット　ファイルローディング........",
    "tezo.nam": "ユニットネーム　ファイルローディング........",
}
ERROR = {
    "tezo.sys": "[ ERROR ]  System File Not Found .. ",
    "tezo.lib": "[ ERROR ]  Library File Not Found .. ",
    "tezo.unt": "[ ERROR ]  PartsUnit File Not Found .. ",
    "tezo.nam": "[ ERROR ]  PartsName File Not Found .. ",
}
ORDER = ["tezo.sys", "tezo.lib", "tezo.unt", "tezo.nam"]


def grow(path, size):
    with open(path, "r+b" if os.path.exists(path) else "wb") as f:
        f.truncate(size)


def remade(make):
    def replace(path):
        os.remove(path)
        make(path)
    return replace


CASES = [
    ("a FIFO", "tezo.lib", remade(os.mkfifo), "not a regular file (a FIFO)"),
    ("a link to /dev/zero", "tezo.lib", remade(lambda p: os.symlink("/dev/zero", p)),
     "not a regular file (a character device)"),
    ("a 40 GB sparse file", "tezo.lib", remade(lambda p: grow(p, 40 << 30)),
     "too large: 42949672960 bytes, more than the 4194304 that are read"),
    ("a link to /dev/urandom", "tezo.unt", remade(lambda p: os.symlink("/dev/urandom", p)),
     "not a regular file (a character device)"),
    ("400 MiB past its last record", "tezo.nam", lambda p: grow(p, 400 << 20),
     "too large: 419430400 bytes, more than the 4194304 that are read"),
]


def run_editor(korvlib, folder, env):
    """Runs the editor on folder with a terminal as its input (so no message box waits);
    returns its exit status, standard output and standard error, and its peak memory."""
    master, slave = pty.openpty()
    try:
        proc = subprocess.Popen([korvlib, folder], cwd=folder, env=env, stdin=slave,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = proc.communicate(timeout=harness.WAIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            return None, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
    finally:
        os.close(slave)
        os.close(master)
    return proc.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def main():
    korvlib = harness.korvlib_path()
    check = harness.Checks()
    with harness.Display() as d:
        for what, name, make, reason in CASES:
            with harness.temp_folder() as tmp:
                tmp = os.path.realpath(tmp)
                harness.write_data_set(tmp)
                make(os.path.join(tmp, name))
                code, out, err = run_editor(korvlib, tmp, d.env)
                check.equal(code, 1, "%s as %s: start-up ends with status 1" % (what, name))
                shown = [LOADING[n] for n in ORDER[:ORDER.index(name) + 1]]
                check.equal(out, "\n".join(shown) + "\n" + ERROR[name],
                            "%s: the console lines of the old system" % what)
                check.equal(err, "korvlib: %s/%s: %s\n" % (tmp, name, reason),
                            "%s: the advice names the file and the reason" % what)
        # The runs of the program are the only children ended so far (Xvfb still runs).
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        print("largest peak memory of a run: %d MiB" % peak)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
