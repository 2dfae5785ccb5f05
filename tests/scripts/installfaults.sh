#!/usr/bin/env bash
# --install and --uninstall when things go wrong. TERM while mkfontdir
# indexes the new set and while fc-cache runs after the switch, of an
# install and of an uninstall; mkfontdir failing: each leaves the earlier
# install or the new one whole (the link names a set whose files have the
# content its manifest records, fonts.dir lists exactly its PCF files, the
# rule accepts exactly its fonts), and the next run removes what the stopped
# one left. A rule in conf.d that tobaxil did not write stops an install and
# survives an uninstall; a tampered manifest removes nothing of the user's;
# a missing HOME is not made; fc-cache missing or crashing is a warning of a
# complete install; a file name is no name for --uninstall; the install
# folder as the output folder installs nothing and keeps the run's files.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools bdftopcf mkfontdir fc-cache gzip sha256sum
start_work
mounted=
cleanup_more() { [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true; }
unset XDG_DATA_HOME XDG_CONFIG_HOME
export XDG_CACHE_HOME="$work/cache"  # the program's own caches, apart from the HOMEs
base=("$build/tobaxil-batch" --quiet --font='IPA Gothic')
batch=("${base[@]}" -x 9 -y 18)
mkdir -p "$work/out"
timeout=$(command -v timeout)
case=setup

# The tools, through wrappers that do as $work/mode says for one of them:
# "TOOL hold" waits until $work/held is removed (its pid in it), "TOOL fail"
# exits 1, "TOOL crash" ends by SIGSEGV; otherwise the real tool runs.
mkdir -p "$work/bin" "$work/bin-nocache"
for tool in mkfontdir fc-cache bdftopcf gzip; do
  real=$(command -v "$tool")
  cat >"$work/bin/$tool" <<EOF
#!/bin/sh
case "\$(cat "$work/mode" 2>/dev/null)" in
  "$tool hold") echo \$\$ >"$work/held"; while [ -e "$work/held" ]; do sleep 0.05; done; exit 1 ;;
  "$tool fail") exit 1 ;;
  "$tool crash") kill -SEGV \$\$ ;;
  "$tool and another") "$real" "\$@" && echo other >"\$XDG_CACHE_HOME/fontconfig/other-le64.cache-9"; exit ;;
esac
exec "$real" "\$@"
EOF
  chmod +x "$work/bin/$tool"
  [ "$tool" = fc-cache ] || ln -s "$work/bin/$tool" "$work/bin-nocache/$tool"
done
export PATH="$work/bin:$PATH"

# run HOME NAME|--uninstall NAME [OPTIONS...]: one install or uninstall; status.
run() {
  local home=$1
  shift
  status=0
  if [ "$1" = --uninstall ]; then
    HOME="$home" "$timeout" 120 "$build/tobaxil-batch" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  else
    local name=$1
    shift
    HOME="$home" "$timeout" 120 "${batch[@]}" --name="$name" --output-dir="$work/out" --install "$@" \
      >"$work/out.txt" 2>"$work/err.txt" || status=$?
  fi
  [ "$status" -ne 124 ] || fail "$case: the run hung"
}
expect_status() {
  [ "$status" -eq "$1" ] || { cat "$work/out.txt" "$work/err.txt"; fail "$case: exit status $status, not $1"; }
}
expect_text() { # FILE TEXT
  grep -qF -- "$2" "$1" || { cat "$1"; fail "$case: no '$2' in the output"; }
}

# whole HOME NAME...: the install of HOME is complete and holds these names.
whole() {
  local home=$1
  shift
  local dir=$home/.local/share/fonts/tobaxil rule=$home/.config/fontconfig/conf.d/99-tobaxil.conf
  [ -L "$dir" ] && [ -d "$dir/" ] || fail "$case: $dir is no link to a set of fonts"
  local manifest=$dir/.tobaxil-created
  (cd "$dir/" && awk '$1 == "file" { print $4 "  " $3 }' "$manifest" | sha256sum --quiet --strict -c -) ||
    fail "$case: a file of the set differs from its record"
  local names
  names=$(awk '$1 == "file" && $2 != "-" { print $2 }' "$manifest" | sort -u | tr '\n' ' ')
  [ "$names" = "$* " ] || fail "$case: the set holds '$names', expected '$* '"
  # (mkfontdir lists one file of each XLFD name.)
  local listed
  listed=$(tail -n +2 "$dir/fonts.dir" | cut -d' ' -f1)
  [ "$(head -1 "$dir/fonts.dir")" -eq "$(echo "$listed" | wc -l)" ] &&
    [ -z "$(comm -23 <(echo "$listed" | sort) <(cd "$dir/" && ls -- *.pcf.gz))" ] &&
    (for n in "$@"; do grep -q "^$n\.a18\.pcf\.gz " "$dir/fonts.dir" || exit 1; done) ||
    fail "$case: fonts.dir does not list the set's PCF files: $(cat "$dir/fonts.dir")"
  [ "$(readlink "$rule")" = "$dir/.tobaxil-rule.conf" ] || fail "$case: $rule is not the link to the set's rule"
  [ "$(sed -n 's|.*<string>\(.*\)</string>.*|\1|p' "$rule" | sort)" = \
    "$(cd "$dir/" && ls -- *.pcf.gz otb/*.otb | sed "s|^|$dir/|" | sort)" ] ||
    fail "$case: the rule does not accept exactly the set's fonts: $(cat "$rule")"
}
# sets HOME: the entries of HOME's fonts folder but the link.
sets() { ls -A "$1/.local/share/fonts" | grep -vx tobaxil | tr '\n' ' '; }

# term_at HOME TOOL NAME|--uninstall NAME [OPTIONS...]: as run, with TERM
# sent once TOOL is held.
term_at() {
  local home=$1 tool=$2
  shift 2
  echo "$tool hold" >"$work/mode"
  rm -f "$work/held"
  local command=("${batch[@]}" --name="$1" --output-dir="$work/out" --install "${@:2}")
  [ "$1" = --uninstall ] && command=("$build/tobaxil-batch" "$@")
  HOME="$home" env --default-signal=TERM "${command[@]}" >"$work/out.txt" 2>"$work/err.txt" &
  local pid=$!
  for _ in $(seq 2400); do
    [ -s "$work/held" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/held" ] || { kill "$pid" 2>/dev/null; cat "$work/err.txt"; fail "$case: $tool was not run"; }
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  rm -f "$work/held" "$work/mode"
  [ "$status" -eq 143 ] || fail "$case: exit status $status after TERM"
}

# --- mkfontdir failing, TERM at four moments, then a run that cleans up
# after them.
home=$work/home-term
mkdir -p "$home"
case="first install"
run "$home" ipag
expect_status 0
whole "$home" ipag
case="mkfontdir failing"
echo "mkfontdir fail" >"$work/mode"
run "$home" other
rm "$work/mode"
expect_status 1
expect_text "$work/err.txt" "mkfontdir failed"
expect_text "$work/err.txt" "The earlier install is kept"
whole "$home" ipag
case="TERM while an install indexes"
term_at "$home" mkfontdir other --xlfd-alpha=-misc-other-medium-r-normal--18-180-75-75-c-90-iso8859-1
whole "$home" ipag
case="TERM while an install refreshes the cache"
term_at "$home" fc-cache other --xlfd-alpha=-misc-other-medium-r-normal--18-180-75-75-c-90-iso8859-1
whole "$home" ipag other
case="TERM while an uninstall indexes"
term_at "$home" mkfontdir --uninstall other
whole "$home" ipag other
case="TERM while an uninstall refreshes the cache"
term_at "$home" fc-cache --uninstall other
whole "$home" ipag
case="the run after them"
[ "$(sets "$home" | wc -w)" -gt 1 ] || fail "$case: the stopped runs left nothing to remove ($(sets "$home"))"
run "$home" ipag
expect_status 0
whole "$home" ipag
[ "$(sets "$home" | wc -w)" -eq 1 ] || fail "$case: left $(sets "$home")"
echo "ok: TERM at four moments, mkfontdir failing"

# --- A full disk: a small file system (where one can be mounted) that holds
# the earlier set (9 x 18, some 1.6 MB with the Unicode fonts' whole
# repertoire) but not a larger one (16 x 32, some 3 MB), even alone.
case="disk full"
home=$work/home-full
mkdir -p "$home/.local/share"
if [ -z "${TOBAXIL_FAULTS_NO_TMPFS:-}" ] && mount -t tmpfs -o size=2200k tmpfs "$home/.local/share" 2>/dev/null; then
  mounted=$home/.local/share
  run "$home" ipag
  expect_status 0
  whole "$home" ipag
  HOME="$home" "${base[@]}" -x 16 -y 32 --name=ipag --output-dir="$work/out" --install \
    >"$work/out.txt" 2>"$work/err.txt" && fail "$case: a set larger than the disk was installed"
  expect_text "$work/err.txt" "No space left on device"
  expect_text "$work/err.txt" "The earlier install is kept"
  whole "$home" ipag
  [ "$(sets "$home" | wc -w)" -eq 1 ] || fail "$case: left $(sets "$home")"
  umount "$mounted"
  mounted=
  echo "ok: $case"
else
  echo "skipped: $case (no tmpfs can be mounted here)"
fi

# --- Installs of four names at once: each waits for the one before, and
# the set holds all four.
case="four at once"
home=$work/home-four
mkdir -p "$home"
pids=()
for n in n1 n2 n3 n4; do
  mkdir -p "$work/out-$n"
  HOME="$home" "${batch[@]}" --name=$n --output-dir="$work/out-$n" --install \
    --xlfd-alpha=-misc-$n-medium-r-normal--18-180-75-75-c-90-iso8859-1 >/dev/null 2>"$work/err-$n.txt" &
  pids+=($!)
done
for i in 0 1 2 3; do wait "${pids[$i]}" || { cat "$work"/err-n*.txt; fail "$case: an install failed"; }; done
whole "$home" n1 n2 n3 n4
[ "$(sets "$home" | wc -w)" -eq 1 ] || fail "$case: left $(sets "$home")"
echo "ok: $case"

# --- The install folder as the run's output folder.
case="output folder"
home=$work/home-term
dir=$home/.local/share/fonts/tobaxil
HOME="$home" "${batch[@]}" --name=ipag --output-dir="$dir" --install >"$work/out.txt" 2>"$work/err.txt" &&
  fail "$case: succeeded"
expect_text "$work/err.txt" "in the install folder $dir itself"
for f in ipag.a18 ipag.r18 ipag.k18 ipag.u18.bdf; do
  [ -s "$dir/$f" ] || fail "$case: the run's $f is gone"
done
echo "ok: $case"

# --- fc-cache missing or crashing: a warning, the install complete.
home=$work/home-cache
mkdir -p "$home"
# Without --quiet, so that the warning and the summary are printed.
quiet_batch=("${batch[@]}") batch=("$build/tobaxil-batch" --font='IPA Gothic' -x 9 -y 18)
case="fc-cache missing"
PATH="$work/bin-nocache" run "$home" ipag
expect_status 0
expect_text "$work/err.txt" "tobaxil-batch: warning: fc-cache was not found"
expect_text "$work/err.txt" "The fonts are installed"
expect_text "$work/out.txt" "installed the PCF and OTB files in"
whole "$home" ipag
case="fc-cache crashing"
echo "fc-cache crash" >"$work/mode"
run "$home" ipag
rm "$work/mode"
expect_status 0
expect_text "$work/err.txt" "tobaxil-batch: warning: fc-cache failed"
whole "$home" ipag
batch=("${quiet_batch[@]}")
case="a file name to --uninstall"
run "$home" --uninstall ipag.a18
expect_status 1
expect_text "$work/err.txt" "'ipag.a18' is no font name"
whole "$home" ipag
echo "ok: fc-cache missing and crashing, --uninstall ipag.a18"

# --- fontconfig's caches in the user's cache folder: the install folder's
# go with the last name; one that another program made meanwhile stays.
case="caches"
home=$work/home-caches
mkdir -p "$home"
sed 's|<cachedir>.*</cachedir>|<cachedir prefix="xdg">fontconfig</cachedir>|' "$FONTCONFIG_FILE" >"$work/caches.conf"
fc_file=$FONTCONFIG_FILE
export FONTCONFIG_FILE=$work/caches.conf XDG_CACHE_HOME=$home/.cache
HOME="$home" "${batch[@]}" --name=warm --output-dir="$work/out" >/dev/null 2>&1  # the test fonts' own cache
before=$(ls "$XDG_CACHE_HOME/fontconfig")
echo "fc-cache and another" >"$work/mode"
run "$home" ipag
rm "$work/mode"
expect_status 0
[ "$(ls "$XDG_CACHE_HOME/fontconfig" | wc -l)" -ge $(($(echo "$before" | wc -l) + 3)) ] ||
  fail "$case: fc-cache made no cache of the install folder: $(ls "$XDG_CACHE_HOME/fontconfig")"
run "$home" --uninstall ipag
expect_status 0
[ "$(ls "$XDG_CACHE_HOME/fontconfig")" = "$(printf '%s\n' $before other-le64.cache-9 | sort)" ] ||
  fail "$case: the caches left are $(ls "$XDG_CACHE_HOME/fontconfig"), not those before and the other program's"
export FONTCONFIG_FILE=$fc_file XDG_CACHE_HOME=$work/cache
echo "ok: $case"

# --- A rule that tobaxil did not write.
home=$work/home-rule
rule=$home/.config/fontconfig/conf.d/99-tobaxil.conf
mkdir -p "$(dirname "$rule")"
echo '<fontconfig><!-- mine --></fontconfig>' >"$rule"
cp "$rule" "$work/mine.conf"
# install: stops with a message naming the rule; uninstall (of an install
# made before the rule was put there) says it is left.
for what in install uninstall; do
  case="$what with a foreign rule"
  if [ $what = install ]; then
    run "$home" ipag
    expect_status 1
    expect_text "$work/err.txt" "$rule was not written by tobaxil"
  else
    rm "$rule"
    run "$home" ipag
    expect_status 0
    rm "$rule" && cp "$work/mine.conf" "$rule"
    run "$home" --uninstall ipag
    expect_status 0
    expect_text "$work/err.txt" "tobaxil-batch: warning: Left $rule"
  fi
  cmp -s "$rule" "$work/mine.conf" || fail "$case: the rule was changed"
  [ ! -e "$home/.local/share/fonts/tobaxil" ] || fail "$case: fonts are installed"
done
case="a rule an earlier tobaxil wrote"
printf '<fontconfig>\n<!-- Written by tobaxil: accepts the bitmap fonts it installed for this user. -->\n</fontconfig>\n' >"$rule"
run "$home" ipag
expect_status 0
whole "$home" ipag
run "$home" --uninstall ipag
expect_status 0
[ ! -e "$rule" ] && [ ! -L "$rule" ] || fail "$case: the rule was left"
mkdir -p "$(dirname "$rule")"
echo '<fontconfig/>' >"$rule"
case="a folder of the user's named tobaxil"
rm "$rule"
mkdir -p "$home/.local/share/fonts/tobaxil"
echo mine >"$home/.local/share/fonts/tobaxil/mine.txt"
for what in install uninstall; do
  if [ $what = install ]; then run "$home" ipag; else run "$home" --uninstall ipag; fi
  expect_status 1
  expect_text "$work/err.txt" "$home/.local/share/fonts/tobaxil is not the link to the installed fonts"
  [ "$(ls -A "$home/.local/share/fonts/tobaxil")" = mine.txt ] || fail "$case: $what changed the folder"
done
echo "ok: a foreign rule, a folder of the user's"

# --- A tampered manifest: a line for a file of the user's outside the
# tree, a folder that install did not make, a changed record and a changed
# file. HOME holds nothing but the install and the user's file.
home=$work/home-tamper
mkdir -p "$home"
case="tampered manifest"
run "$home" ipag
expect_status 0
dir=$home/.local/share/fonts/tobaxil
echo mine >"$home/important.txt"
sum=$(sha256sum "$home/important.txt" | cut -d' ' -f1)
sed -i "s|^\(file ipag ipag.a18.pcf.gz \).*|\1$(printf '0%.0s' $(seq 64))|" "$dir/.tobaxil-created"
printf 'x' >>"$dir/otb/ipag.u18.otb"
cat >>"$dir/.tobaxil-created" <<EOF
cache $home/important.txt
file ipag ../../../../important.txt $sum
file ipag $home/important.txt $sum
file ipag otb/../../../../../important.txt $sum
dir $home
dir $work
EOF
run "$home" --uninstall ipag
expect_status 0
[ "$(cat "$home/important.txt" 2>/dev/null)" = mine ] || fail "$case: the user's file was removed"
expect_text "$work/out.txt" "removed 5 files of ipag"
expect_text "$work/err.txt" "ipag.a18.pcf.gz: it was changed after it was installed"
expect_text "$work/err.txt" "ipag.u18.otb: it was changed after it was installed"
[ -n "$(find "$home/.local/share/fonts" -name ipag.a18.pcf.gz)" ] || fail "$case: a file of another content was removed"
[ ! -e "$dir" ] && [ ! -e "$home/.config/fontconfig" ] || fail "$case: the install was not removed"
# The set's otb/ replaced by a link to a folder of the user's, whose file
# the manifest records: the link is not followed.
case="a linked otb folder"
run "$home" ipag
expect_status 0
mkdir -p "$home/docs"
echo doc >"$home/docs/doc.txt"
mv "$dir/otb" "$work/otb-moved"
ln -s "$home/docs" "$dir/otb"
echo "file ipag otb/doc.txt $(sha256sum "$home/docs/doc.txt" | cut -d' ' -f1)" >>"$dir/.tobaxil-created"
run "$home" --uninstall ipag
expect_status 0
[ "$(cat "$home/docs/doc.txt" 2>/dev/null)" = doc ] || fail "$case: the user's file was removed through the link"
echo "ok: $case"

# --- HOME as the XDG base directory, and a manifest that says the install
# made it: it stays, empty as it is.
case="HOME as the base directory"
home=$work/home-base
mkdir -p "$home"
XDG_DATA_HOME=$home XDG_CONFIG_HOME=$home run "$home" ipag
expect_status 0
echo "dir $home" >>"$home/fonts/tobaxil/.tobaxil-created"
XDG_DATA_HOME=$home XDG_CONFIG_HOME=$home run "$home" --uninstall ipag
expect_status 0
[ -d "$home" ] && [ -z "$(ls -A "$home")" ] || fail "$case: HOME is gone or not as it was: $(ls -A "$home" 2>&1)"
echo "ok: $case"

# --- HOME missing: not made.
case="HOME missing"
run "$work/nohome" ipag
expect_status 1
expect_text "$work/err.txt" "the home folder $work/nohome does not exist"
[ ! -e "$work/nohome" ] || fail "$case: HOME was made"
echo "ok: $case"
echo PASS
