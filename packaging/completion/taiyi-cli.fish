# fish completion for taiyi-cli: the program completes its own command lines (see the bash
# completion beside this file); exit code 3 asks for file names, 4 for folder names.

function __taiyi_cli_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l values ($words[1] complete -- $words[2..-1] "$cur" 2>/dev/null)
    switch $status
        case 3
            __fish_complete_path "$cur"
        case 4
            __fish_complete_directories "$cur"
        case 0
            printf '%s\n' $values
    end
end

complete -c taiyi-cli -f -a '(__taiyi_cli_complete)'
