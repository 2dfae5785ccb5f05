# bash completion of tobaxil-batch. Everything it offers comes from the
# program itself, so it never lags behind it: the options from --help, the
# rows of the dialog's lists from the message for a value that none of them
# matches, the fonts from --list-fonts.

# The options --help lists, with a trailing '=' for those that take a value.
_tobaxil_batch_options() {
    "$1" --help 2>/dev/null | grep -oE -- '--[a-z][a-z-]*(\[?=)?|(^| )-[a-zA-Z],' |
        sed -E 's/^ //; s/,$//; s/^(--.*)\[=$/\1\n\1=/' | sort -u
}

# The rows of the list behind option $2, as a value may be typed: "BOLD" of
# "BOLD(700)", "NONE" of "(NONE)". Asked of the program once a shell.
_tobaxil_batch_rows() {
    local var="_tobaxil_batch_rows_${2//-/_}"
    if [[ -z ${!var-} ]]; then
        printf -v "$var" '%s' "$("$1" "--$2=?" --settings 2>&1 >/dev/null |
            sed -n 's/.* is none of: //p' | sed 's/;.*//; s/, /\n/g' |
            sed 's/^(\(.*\))$/\1/; s/(.*)$//')"
    fi
    printf '%s\n' "${!var}"
}

_tobaxil_batch() {
    local prog=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} opt="" prefix=""
    local i=$COMP_CWORD
    # "--weight=BO" arrives as three words where COMP_WORDBREAKS holds '='
    # (bash's default), as one where it does not.
    if ((i >= 2)) && [[ ${COMP_WORDS[i - 1]} == = ]]; then
        opt=${COMP_WORDS[i - 2]}
    elif ((i >= 1)) && [[ $cur == = ]]; then
        opt=${COMP_WORDS[i - 1]} cur=""
    elif [[ $cur == --*=* ]]; then
        opt=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    elif ((i >= 1)); then
        case ${COMP_WORDS[i - 1]} in
            --font | --narrow-font | --weight | --pitch | --family | --out-precision | --quality | --charset | \
                --*-charset | --output-dir | --preview | --screenshot | --specimen | --specimen-of) opt=${COMP_WORDS[i - 1]} ;;
        esac
    fi
    [[ $prog == */* || -n $(type -P "$prog") ]] || prog=tobaxil-batch
    local -a words=()
    local line
    case $opt in
        "")
            mapfile -t words < <(compgen -W "$(_tobaxil_batch_options "$prog")" -- "$cur")
            COMPREPLY=("${words[@]}")
            [[ ${COMPREPLY[*]} == *= || ${COMPREPLY[*]} == *=\ * ]] && compopt -o nospace 2>/dev/null
            return 0
            ;;
        --weight | --pitch | --family | --out-precision | --quality | --charset | --*-charset)
            mapfile -t words < <(_tobaxil_batch_rows "$prog" "${opt#--}")
            # Any case, as the program takes them.
            local upper=${cur^^}
            for line in "${words[@]}"; do
                [[ $line == "$upper"* ]] && COMPREPLY+=("$prefix$line")
            done
            ;;
        --font | --narrow-font)
            # A name being typed in quotes is matched without them; a value
            # with a '/' is a font file.
            local typed=${cur#[\'\"]}
            if [[ $typed == */* ]]; then
                mapfile -t words < <(compgen -f -- "$typed")
                for line in "${words[@]}"; do COMPREPLY+=("$prefix$(printf '%q' "$line")"); done
            else
                mapfile -t words < <("$prog" --list-fonts 2>/dev/null)
                for line in "${words[@]}"; do
                    [[ $line == "$typed"* ]] && COMPREPLY+=("$prefix$(printf '%q' "$line")")
                done
            fi
            ;;
        --output-dir)
            mapfile -t words < <(compgen -d -- "$cur")
            for line in "${words[@]}"; do COMPREPLY+=("$prefix$(printf '%q' "$line")"); done
            ;;
        --specimen-of)
            mapfile -t words < <(compgen -W "a r k u w" -- "$cur")
            for line in "${words[@]}"; do COMPREPLY+=("$prefix$line"); done
            ;;
        --preview | --screenshot | --specimen)
            mapfile -t words < <(compgen -f -X '!*.png' -- "$cur"; compgen -d -- "$cur")
            for line in "${words[@]}"; do COMPREPLY+=("$prefix$(printf '%q' "$line")"); done
            ;;
    esac
    return 0
}
complete -F _tobaxil_batch tobaxil-batch
