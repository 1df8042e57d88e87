# fish completion for korvlib: the subcommands, their options, and folders and files where
# a subcommand takes them.

# The subcommand so far: one word, or two for list, export and import.
function __korvlib_subcommand
    set -l words (commandline -opc)
    set -e words[1]
    set -l sub
    set -l skip 0
    for w in $words
        if test $skip -eq 1
            set skip 0
            continue
        end
        switch $w
            case -o --output --format --pitch --drill --pad --library --name --paper
                set skip 1
            case '-*'
            case '*'
                if test (count $sub) -eq 0
                    set sub $w
                else if contains -- $sub[1] list export import; and test (count $sub) -eq 1
                    set -a sub $w
                else
                    break
                end
        end
    end
    echo $sub
end

function __korvlib_is
    set -l sub (__korvlib_subcommand)
    test "$sub" = "$argv"
end

complete -c korvlib -f
complete -c korvlib -n '__korvlib_is ""' -a init -d 'write a new data set from the template'
complete -c korvlib -n '__korvlib_is ""' -a check -d 'find what does not fit together'
complete -c korvlib -n '__korvlib_is ""' -a list -d 'the library or unit listing, as printed'
complete -c korvlib -n '__korvlib_is ""' -a export -d 'KiCad footprints, CSV, associations'
complete -c korvlib -n '__korvlib_is ""' -a import -d 'KiCad footprints as new units'
complete -c korvlib -n '__korvlib_is ""' -a diff -d 'what changed between two data sets'
complete -c korvlib -n '__korvlib_is ""' -a show -d 'one data file, a record a line'
complete -c korvlib -n '__korvlib_is ""' -a merge -d "git's merge driver for a data file"
complete -c korvlib -n '__korvlib_is ""' -a help -d 'the help, or a subcommand\'s'
complete -c korvlib -n '__korvlib_is ""' -a catalogue -d 'every unit drawn to scale, the library'
complete -c korvlib -n '__korvlib_is help' -a 'init check list export import diff show merge catalogue'
complete -c korvlib -n '__korvlib_is ""' -a '(__fish_complete_directories)'
complete -c korvlib -n '__korvlib_is ""' -s V -l version -d 'print the version'
complete -c korvlib -l help -s h -d 'the usage, options and exit statuses'
complete -c korvlib -n '__korvlib_is list' -a 'library units'
complete -c korvlib -n '__korvlib_is export' -a 'kicad csv equ'
complete -c korvlib -n '__korvlib_is import' -a kicad

for sub in init check 'list library' 'list units' 'export kicad' 'export csv' 'export equ'
    complete -c korvlib -n "__korvlib_is $sub" -a '(__fish_complete_directories)'
end
complete -c korvlib -n '__korvlib_is check' -l strict -d 'warnings count as errors'
complete -c korvlib -n '__korvlib_is check' -s q -l quiet -d 'print only the errors'
complete -c korvlib -n '__korvlib_is check; or __korvlib_is diff' -l format -x -a 'text json'
for sub in 'list library' 'list units' 'export csv' 'export equ'
    complete -c korvlib -n "__korvlib_is $sub" -s o -l output -r -F -d 'the output file, - for standard output'
end
complete -c korvlib -n '__korvlib_is export kicad' -s o -l output -x -a '(__fish_complete_directories)' -d 'the footprint folder'
for opt in pitch drill pad
    complete -c korvlib -n '__korvlib_is export kicad' -l $opt -x -d 'millimetres'
end
complete -c korvlib -n '__korvlib_is export kicad' -l dry-run -d 'write nothing'
complete -c korvlib -n '__korvlib_is export equ' -l library -x -d 'the KiCad library name'
complete -c korvlib -n '__korvlib_is import kicad' -l pitch -x -d 'millimetres'
complete -c korvlib -n '__korvlib_is import kicad' -l name -x -d 'the unit name'
complete -c korvlib -n '__korvlib_is import kicad' -l replace -d 'into the unit it came from'
complete -c korvlib -n '__korvlib_is import kicad' -l dry-run -d 'write nothing'
complete -c korvlib -n '__korvlib_is import kicad; or __korvlib_is diff; or __korvlib_is show; or __korvlib_is merge' -F
complete -c korvlib -n '__korvlib_is show' -l no-names -d 'leave out the unit names'
complete -c korvlib -n '__korvlib_is show' -l numbers -d 'number the library entries'
complete -c korvlib -n '__korvlib_is show' -l textconv -d 'never fail, for git'
complete -c korvlib -n '__korvlib_is catalogue' -s o -l output -r -d 'the file, or DIR/ of drawings'
complete -c korvlib -n '__korvlib_is catalogue' -l format -x -a 'pdf svg html' -d 'the format'
complete -c korvlib -n '__korvlib_is catalogue' -l paper -x -a 'a4 letter' -d 'the paper'
complete -c korvlib -n '__korvlib_is catalogue' -l print -d 'print the PDF'
