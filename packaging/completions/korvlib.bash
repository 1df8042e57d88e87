# bash completion for korvlib: the subcommands, their options, and folders and files where
# a subcommand takes them.

_korvlib_options() {
    case $1 in
        "") echo "-h --help -V --version" ;;
        init | merge) echo "-h --help" ;;
        check) echo "--strict -q --quiet --format -h --help" ;;
        "list library" | "list units" | "export csv") echo "-o --output -h --help" ;;
        "export kicad") echo "-o --output --pitch --drill --pad --dry-run -h --help" ;;
        "export equ") echo "-o --output --library -h --help" ;;
        "import kicad") echo "--pitch --name --replace --dry-run -h --help" ;;
        diff) echo "--format -h --help" ;;
        show) echo "--no-names --numbers --textconv -h --help" ;;
        catalogue) echo "-o --output --format --paper --print -h --help" ;;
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
            -o | --output | --format | --paper | --pitch | --drill | --pad | --library | --name) skip=1 ;;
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
            if [[ $sub == catalogue ]]; then
                COMPREPLY=($(compgen -W "pdf svg html" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "text json" -- "$cur"))
            fi
            return
            ;;
        --paper)
            COMPREPLY=($(compgen -W "a4 letter" -- "$cur"))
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
            COMPREPLY=($(compgen -W "init check list export import diff show merge catalogue help" -- "$cur"))
            _filedir -d
            ;;
        list) COMPREPLY=($(compgen -W "library units" -- "$cur")) ;;
        export) COMPREPLY=($(compgen -W "kicad csv equ" -- "$cur")) ;;
        import) COMPREPLY=($(compgen -W "kicad" -- "$cur")) ;;
        help) COMPREPLY=($(compgen -W "init check list export import diff show merge catalogue" -- "$cur")) ;;
        show | diff | merge | "import kicad") _filedir ;;
        *) _filedir -d ;;
    esac
}
complete -F _korvlib korvlib
