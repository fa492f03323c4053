#compdef taiyi-cli
# zsh completion for taiyi-cli: the program completes its own command lines (see the bash
# completion beside this file); exit code 3 asks for file names, 4 for folder names.

_taiyi-cli() {
    local out
    local -a values
    out=$(${words[1]} complete -- "${(@)words[2,CURRENT]}" 2>/dev/null)
    case $? in
        3) _files ;;
        4) _files -/ ;;
        0)
            values=(${(f)out})
            # A setting key ends with "=": its value follows without a blank.
            if [[ ${values[1]} == *= ]]; then
                compadd -S '' -a values
            else
                compadd -a values
            fi
            ;;
    esac
}

_taiyi-cli "$@"
