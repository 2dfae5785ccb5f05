#!/usr/bin/env bash
# The bash completion of tobaxil-batch, loaded into a plain bash as
# bash-completion loads it: it registers itself for the command and offers
# options, the values of the dialog's lists (in the case typed, with the
# '=' as its own word or not) and the font box's entries, quoted for the
# shell, all from the build's program.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../packaging/completion/tobaxil-batch.bash"
. "$here/xvfb.bash"
start_work

# complete WORD...: what the completion offers for the last word, one a line.
complete_words() {
  PATH="$build:$PATH" bash --norc -c '
    . "$0"
    complete -p tobaxil-batch | grep -q -- "-F _tobaxil_batch tobaxil-batch" || { echo "not registered"; exit 1; }
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _tobaxil_batch
    printf "%s\n" "${COMPREPLY[@]}"' "$script" tobaxil-batch "$@"
}

# words | what must be offered | what must not (each a list split at ";")
cases=(
  "--out|--out-precision=;--output-dir=|--otb"
  "-|--font=;--unicode;--fixed-pitch;--fixed-pitch=;-x;-y;-h|"
  "--zenkaku-charset = SH|SHIFTJIS|SYMBOL"
  "--alpha-charset=n|--alpha-charset=NONE|ANSI"
  "--weight = |BOLD;NORMAL;THIN|BOLD(700)"
  "--quality |PROOF_QUALITY;DRAFT_QUALITY|"
  "--font = IPA|IPAゴシック\\ \\(TrueType\\);IPA\\ Pゴシック\\ \\(TrueType\\)|DejaVu\\ Sans\\ \\(TrueType\\)"
  "--font 'IPAゴ|IPAゴシック\\ \\(TrueType\\)|IPA\\ Pゴシック\\ \\(TrueType\\)"
  "--narrow-font=DejaVu|--narrow-font=DejaVu\\ Sans\\ Mono\\ \\(TrueType\\);--narrow-font=DejaVu\\ Sans\\ \\(TrueType\\)|--narrow-font=IPAゴシック\\ \\(TrueType\\)"
)
for c in "${cases[@]}"; do
  IFS='|' read -r words want refuse <<<"$c"
  read -ra argv <<<"$words"
  # A word ending in a space completes an empty one.
  [[ $words == *" " ]] && argv+=("")
  offered=$(complete_words "${argv[@]}") || fail "completing '$words': $offered"
  IFS=';' read -ra want <<<"$want"
  IFS=';' read -ra refuse <<<"$refuse"
  for w in "${want[@]}"; do grep -qxF -- "$w" <<<"$offered" || fail "completing '$words' does not offer $w, only: $offered"; done
  for w in "${refuse[@]}"; do ! grep -qxF -- "$w" <<<"$offered" || fail "completing '$words' offers $w"; done
done
echo "PASS (${#cases[@]} cases)"
