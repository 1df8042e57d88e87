# bash completion for korvlib: the subcommands, their options, and folders and files where
# a subcommand takes them.

_korvlib_options() {
    case $1 in
        "") echo "--help --version" ;;
        init) echo "--help" ;;
        check) echo "--strict -q --quiet --format --help" ;;
        "list library" | "list units" | "export csv") echo "-o --output --help" ;;
        "export kicad") echo "-o --output --pitch --drill --pad --dry-run --help" ;;
        "export equ") echo "-o --output --library --help" ;;
        "import kicad") echo "--pitch --name --replace --dry-run --help" ;;
        diff) echo "--format --help" ;;
        show) echo "--no-names --help" ;;
    esac
}

_korvlib() {
    local cur prev words cword
    _init_completion || return

    # The subcommand so far: one word, or two for list, export and import.
    local sub="" i w skip=0
    for ((i = 1; i < cword; i++)); do
        w=${words[i]}
        if ((skip)); then
            skip=0
            continue
        fi
        case $w in
            -o | --output | --format | --pitch | --drill | --pad | --library | --name) skip=1 ;;
            -*) ;;
            *)
                if [[ -z $sub ]]; then
                    sub=$w
                elif [[ $sub == list || $sub == export || $sub == import ]]; then
                    sub="$sub $w"
                else
                    break
                fi
                ;;
        esac
    done

    case $prev in
        --format)
            COMPREPLY=($(compgen -W "text json" -- "$cur"))
            return
            ;;
        -o | --output)
            if [[ $sub == "export kicad" ]]; then _filedir -d; else _filedir; fi
            return
            ;;
        --pitch | --drill | --pad | --library | --name)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_korvlib_options "$sub")" -- "$cur"))
        return
    fi
    case $sub in
        "")
            COMPREPLY=($(compgen -W "init check list export import diff show" -- "$cur"))
            _filedir -d
            ;;
        list) COMPREPLY=($(compgen -W "library units" -- "$cur")) ;;
        export) COMPREPLY=($(compgen -W "kicad csv equ" -- "$cur")) ;;
        import) COMPREPLY=($(compgen -W "kicad" -- "$cur")) ;;
        show | diff | "import kicad") _filedir ;;
        *) _filedir -d ;;
    esac
}
complete -F _korvlib korvlib
