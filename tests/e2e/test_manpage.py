"""The man page agrees with the program: its SYNOPSIS holds the usage line of every
subcommand as `korvlib SUBCOMMAND --help` prints it, each subcommand's part names every
option of that help, its EXIT STATUS says for every subcommand what its help says 0, 1 and
2 mean, and it has the sections a reader looks for. The page is the one the build wrote."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


def subcommands(korvlib):
    """The subcommands that korvlib --help lists, as their names."""
    out = subprocess.run([korvlib, "--help"], capture_output=True, text=True,
                         timeout=harness.WAIT_S).stdout
    names = []
    for line in out.splitlines():
        m = re.match(r"^(?:Usage:)?\s+korvlib ([a-z]+(?: [a-z]+)?) ", line)
        if m and m.group(1) not in ("SUBCOMMAND", "help"):  # help: the help itself
            names.append(m.group(1))
    return names


def parse_help(text):
    """The usage line, the option labels and the exit statuses of a subcommand's help."""
    lines = text.splitlines()
    # The usage runs to the first blank line (a long one is wrapped between options).
    first = lines.index("")
    usage = squeeze(" ".join(lines[:first]))[len("usage: "):]
    lines = lines[first:]
    options, exits = [], {}
    part = None
    for line in lines[1:]:
        if line in ("Options:", "Exit status:"):
            part = line
            continue
        if part == "Options:" and re.match(r"^  \S", line):
            options.append(re.split(r"\s{2,}", line.strip())[0])
        elif part == "Exit status:":
            m = re.match(r"^  (\d)  (.*)$", line)
            if m:
                exits[m.group(1)] = m.group(2)
            elif line.startswith("     ") and exits:
                last = sorted(exits)[-1]
                exits[last] += " " + line.strip()
    return usage, options, exits


def section(page, name, names):
    """The text of one section of the rendered page (up to the next section heading)."""
    m = re.search(r"^%s\n(.*?)(?=^(?:%s)\n|\Z)" % (re.escape(name), "|".join(names)), page,
                  re.S | re.M)
    return m.group(1) if m else ""


def main():
    korvlib = os.environ.get("KORV_E2E_KORVLIB")
    build = os.environ.get("KORV_E2E_BUILD_DIR")
    if not korvlib or not build:
        print("KORV_E2E_KORVLIB and KORV_E2E_BUILD_DIR name the program and the build")
        return 1
    if shutil.which("groff") is None:
        harness.skip("groff not installed (scripts/setup-deps.sh installs it)")
    check = harness.Checks()
    source = os.path.join(build, "generated", "packaging", "korvlib.1")
    with open(source) as f:
        roff = f.read()
    # Wide lines and no hyphenation, so that a usage line stays on one line of the page.
    r = subprocess.run(["groff", "-man", "-Tascii", "-P-cbou", "-rLL=250n", "-rHY=0", "-ww"],
                       input=roff, capture_output=True, text=True, timeout=harness.WAIT_S,
                       env=dict(os.environ, LC_ALL="C"))
    check.equal((r.returncode, r.stderr), (0, ""), "the man page renders without a warning")
    page = r.stdout
    headings = re.findall(r"^([A-Z][A-Z ]+)$", page, re.M)
    for name in ("SYNOPSIS", "DESCRIPTION", "OPTIONS", "SUBCOMMANDS", "EXIT STATUS", "FILES",
                 "ENVIRONMENT", "EXAMPLES"):
        check.that(name in headings, "the man page has the section " + name)
    synopsis = [squeeze(l) for l in section(page, "SYNOPSIS", headings).splitlines()]
    commands = section(page, "SUBCOMMANDS", headings)
    exit_status = squeeze(section(page, "EXIT STATUS", headings))
    for stale in ("Always 0", "ignored with a warning"):
        check.that(stale not in squeeze(page), "the man page no longer says " + stale)

    names = subcommands(korvlib)
    check.that(len(names) >= 8, "korvlib --help lists the subcommands: %r" % names)
    for name in names:
        r = subprocess.run([korvlib] + name.split() + ["--help"], capture_output=True,
                           text=True, timeout=harness.WAIT_S)
        check.equal(r.returncode, 0, "korvlib %s --help ends with 0" % name)
        usage, options, exits = parse_help(r.stdout)
        check.that(usage in synopsis, "SYNOPSIS holds %r" % usage)
        # The subcommand's part of SUBCOMMANDS: from its usage line to the next one.
        start = commands.find(usage)
        check.that(start >= 0, "SUBCOMMANDS has a part headed %r" % usage)
        rest = commands[start + len(usage):]
        following = rest.find("\n   korvlib ")  # the next part's heading
        part = rest if following < 0 else rest[:following]
        for label in options:
            if label == "-h, --help":
                continue
            check.that(label in part, "the part of %s names the option %r" % (name, label))
        check.equal(sorted(exits), ["0", "1", "2"], "%s --help gives the statuses 0, 1, 2" % name)
        said = squeeze(exit_status[exit_status.find(" " + name + " "):])
        for status, text in sorted(exits.items()):
            check.that(("%s: %s." % (status, squeeze(text))) in said,
                       "EXIT STATUS says for %s: %s %s" % (name, status, text))
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
