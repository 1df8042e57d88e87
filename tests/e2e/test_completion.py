"""Shell completion, loaded in each shell that is installed: bash (with bash-completion),
zsh and fish complete the subcommands that korvlib --help lists, the options that each
subcommand's --help names (no more, no fewer), the values of --format, and folders where a
subcommand takes a data folder."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COMPLETIONS = os.path.join(SOURCE, "packaging", "completions")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

BASH = r'''
source "$BASH_COMPLETION"
source "$SCRIPT"
read -ra COMP_WORDS <<< "$LINE"
[[ $LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$LINE
COMP_POINT=${#COMP_LINE}
_korvlib
printf '%s\n' "${COMPREPLY[@]}"
'''

# zsh's completion widgets need a terminal; the function is run with compadd, _describe,
# _files and _directories standing in, which print what they would offer (filtered by the
# word typed, as compadd would; _describe's items without a description marked as such).
ZSH = r'''
compadd() {
    while [[ $1 == -* && $1 != -- ]]; do shift; done
    [[ $1 == -- ]] && shift
    local c
    for c in "$@"; do [[ $c == ${words[CURRENT]}* ]] && print -r -- $c; done
}
_describe() {
    local item
    for item in ${(P)2}; do
        local name=${item%%:*}
        [[ $item == *:?* ]] || name="(no description) $name"
        [[ $name == ${words[CURRENT]}* ]] && print -r -- $name
    done
}
_files() { print -r -- "(files)"; }
_directories() { print -r -- "(folders)"; }
fpath=($SCRIPT_DIR $fpath)
autoload -Uz _korvlib
words=(${(z)LINE})
[[ $LINE == *" " ]] && words+=("")
CURRENT=${#words}
_korvlib
'''


def complete(shell, line, cwd):
    env = dict(os.environ, LINE=line, BASH_COMPLETION=BASH_COMPLETION, HOME=cwd,
               SCRIPT=os.path.join(COMPLETIONS, "korvlib.bash"), SCRIPT_DIR=COMPLETIONS,
               XDG_CONFIG_HOME=cwd, XDG_DATA_HOME=cwd)
    if shell == "bash":
        argv = ["bash", "--norc", "--noprofile", "-c", BASH]
    elif shell == "zsh":
        argv = ["zsh", "-f", "-c", ZSH]
    else:
        argv = ["fish", "--no-config", "-c",
                "source %s; complete -C %s" % (os.path.join(COMPLETIONS, "korvlib.fish"),
                                                shell_quote(line))]
    r = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True,
                       timeout=harness.WAIT_S)
    if r.returncode != 0 and r.stderr:
        raise AssertionError("%s on %r: %s" % (shell, line, r.stderr))
    return {l.split("\t")[0] for l in r.stdout.splitlines() if l}


def shell_quote(s):
    return "'" + s.replace("\\", "\\\\").replace("'", "\\'") + "'"


def help_of(korvlib, words):
    return subprocess.run([korvlib] + words + ["--help"], capture_output=True, text=True,
                          timeout=harness.WAIT_S).stdout


def main():
    korvlib = os.environ.get("KORV_E2E_KORVLIB")
    if not korvlib or not os.path.exists(korvlib):
        print("KORV_E2E_KORVLIB does not name the program")
        return 1
    shells = [s for s in ("bash", "zsh", "fish") if shutil.which(s)]
    if "bash" in shells and not os.path.exists(BASH_COMPLETION):
        shells.remove("bash")
    if not shells:
        harness.skip("no bash-completion, zsh or fish (scripts/setup-deps.sh installs them)")
    check = harness.Checks()

    names = []
    for line in help_of(korvlib, []).splitlines():
        m = re.match(r"^(?:Usage:)?\s+korvlib ([a-z]+(?: [a-z]+)?) ", line)
        if m:
            names.append(m.group(1))
    first_words = sorted({n.split()[0] for n in names})
    names.remove("help")  # korvlib help [SUBCOMMAND]: the help itself, no options
    groups = {}
    for n in names:
        if " " in n:
            groups.setdefault(n.split()[0], []).append(n.split()[1])
    long_options = {}
    for n in names:
        text = help_of(korvlib, n.split())
        long_options[n] = sorted(set(re.findall(r"^  (?:-\w, )?(--[a-z-]+)", text, re.M)))

    with tempfile.TemporaryDirectory(prefix="korv-complete-") as tmp:
        os.mkdir(os.path.join(tmp, "libdir"))
        with open(os.path.join(tmp, "notes.txt"), "w") as f:
            f.write("x\n")
        for shell in shells:
            got = complete(shell, "korvlib ", tmp)
            check.that(set(first_words) <= got, "%s: korvlib <TAB> offers %s: %s" %
                       (shell, first_words, sorted(got)))
            folder = {"bash": "libdir", "zsh": "(folders)", "fish": "libdir/"}[shell]
            check.that(folder in got, "%s: korvlib <TAB> offers the folder" % shell)
            for group, second in sorted(groups.items()):
                got = complete(shell, "korvlib %s " % group, tmp)
                check.equal(sorted(got), sorted(second),
                            "%s: korvlib %s <TAB>" % (shell, group))
            for n in names:
                got = complete(shell, "korvlib %s --" % n, tmp)
                check.equal(sorted(got), long_options[n],
                            "%s: korvlib %s --<TAB>: the options of its --help" % (shell, n))
            for n in ("check", "diff"):
                got = complete(shell, "korvlib %s --format " % n, tmp)
                check.equal(sorted(got), ["json", "text"], "%s: %s --format <TAB>" % (shell, n))
            got = complete(shell, "korvlib list units ", tmp)
            check.that(folder in got and "notes.txt" not in got,
                       "%s: korvlib list units <TAB>: folders, not files: %s" %
                       (shell, sorted(got)))
            got = complete(shell, "korvlib help ", tmp)
            check.equal(sorted(w for w in got if w not in ("libdir", "libdir/", "(folders)")),
                        [w for w in first_words if w != "help"],
                        "%s: korvlib help <TAB>: the subcommands" % shell)
            if shell == "bash":
                check.equal(sorted(complete(shell, "korvlib -", tmp)),
                            ["--help", "--version", "-V", "-h"], "bash: korvlib -<TAB>")
            got = complete(shell, "korvlib check -q ", tmp)
            check.that(folder in got, "%s: after an option the folder is still offered" % shell)
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
