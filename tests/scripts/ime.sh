#!/usr/bin/env bash
# Japanese typed through a real input method: fcitx5 with Mozc on Xvfb.
# Romaji typed into the Directory edit shows as the input method's
# composition at the caret (drawn by the edit, underlined), Enter commits
# it, and the settings file keeps it as code page 932 text. Every wait is
# bounded; a machine that cannot run an input method session skips.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
skip() { echo "SKIP: $*"; exit 77; }
need_desktop_program "$build"
want_tools fcitx5 dbus-daemon dbus-send import compare convert
[ -e /usr/share/fcitx5/addon/mozc.conf ] && [ -x /usr/lib/mozc/mozc_server ] ||
  skip "fcitx5-mozc is not installed (bash scripts/setup installs it)"
# Mozc's server refuses to run as root: a root session runs as nobody.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "running as root, and setpriv is missing to run the session as nobody"
  id -u nobody >/dev/null 2>&1 || skip "running as root, and there is no user nobody to run the session as"
  run_as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

dbus_pid= fcitx_pid=
start_work fcitx_pid dbus_pid
chmod 755 "$work"
s="$work/session"
mkdir -p "$s/home/.config/fcitx5" "$s/run" "$s/cache" "$s/bin"
# The Mozc server that this session's fcitx5 started, found by its home.
session_server() {
  local p
  for p in $(pgrep -x mozc_server 2>/dev/null || true); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "HOME=$s/home" && echo "$p"
  done
  return 0
}
cleanup_more() {
  local p
  for p in $(session_server); do kill "$p" 2>/dev/null || true; done
}
build_xsdl
title="tobaxil Ver. 0.2"
read -r dx dy dw dh < <("$build/tobaxil-batch" --output-dir="$HOME" --control-rect=226)   # Directory
read -r ex ey ew eh < <("$build/tobaxil-batch" --output-dir="$HOME" --control-rect=224)   # END
# The dialog as the session's user first sees it, in the session's home.
HOME="$s/home" "$build/tobaxil-batch" --output-dir="$s/home" --screenshot="$work/start.png"

# fcitx5 with Mozc as its only Japanese input method, on from the start.
cat >"$s/home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
printf '[Behavior]\nActiveByDefault=True\nShareInputState=All\n' >"$s/home/.config/fcitx5/config"
cp "$build/tobaxil" "$s/bin/tobaxil"
session_fonts="${FONTCONFIG_FILE:-}"
if [ ${#run_as[@]} -gt 0 ] && [ -n "$session_fonts" ]; then
  # The tests' fonts, copied where the session's user can read them (the
  # build may lie in a directory that only root can enter).
  fontdir=$(sed -n 's:.*<dir>\(.*\)</dir>.*:\1:p' "$session_fonts" | head -1)
  mkdir -p "$s/fonts"
  [ -n "$fontdir" ] && cp -L "$fontdir"/* "$s/fonts/"
  sed -e "s:<dir>.*</dir>:<dir>$s/fonts</dir>:" -e "s:<cachedir>.*</cachedir>:<cachedir>$s/cache/fc</cachedir>:" \
    "$session_fonts" >"$s/fonts.conf"
  session_fonts="$s/fonts.conf"
fi
[ ${#run_as[@]} -gt 0 ] && chown -R "$(id -u nobody):$(id -g nobody)" "$s"
chmod 700 "$s/run"

start_xvfb
session_env=(env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$s/home" XDG_CONFIG_HOME="$s/home/.config"
  XDG_RUNTIME_DIR="$s/run" XDG_CACHE_HOME="$s/cache" FONTCONFIG_FILE="$session_fonts" LANG=C.UTF-8)
"${run_as[@]}" "${session_env[@]}" dbus-daemon --session --fork --print-address=3 --print-pid=4 \
  3>"$work/bus" 4>"$work/bus.pid" || skip "no D-Bus session bus could be started"
dbus_pid=$(cat "$work/bus.pid")
session_env+=(DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")")
"${run_as[@]}" "${session_env[@]}" fcitx5 --disable=wayland,waylandim >"$work/fcitx5.log" 2>&1 &
fcitx_pid=$!
service_up() {
  "${run_as[@]}" "${session_env[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Fcitx 2>/dev/null | grep -q 'boolean true'
}
wait_until service_up || {
  tail -5 "$work/fcitx5.log"; skip "fcitx5 did not start its input method service within $((wait_ms / 1000)) s"; }

app_log="$work/tobaxil.log"
fail_shot="$build/tests/ime-fail.png"
"${run_as[@]}" "${session_env[@]}" SDL_IM_MODULE=fcitx XMODIFIERS=@im=fcitx \
  bash -c 'cd "$1" && exec ./tobaxil' _ "$s/bin" >"$app_log" 2>&1 &
app_pid=$!
"$xsdl" match "$title" "$work/start.png" "$wait_ms" "$build/tests/ime-start-actual.png"
win=$(xwininfo -name "$title" | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
field() { import -window "$win" -crop "${dw}x${dh}+${dx}+${dy}" +repage "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
# field_unlike PICTURE N [PICTURE N]: the field, captured to now.png,
# differs from each PICTURE in more than N pixels.
field_unlike() {
  field "$work/now.png"
  while [ $# -gt 0 ]; do
    [ "$(differing "$1" "$work/now.png")" -gt "$2" ] || return 1
    shift 2
  done
}
# type_key KEY PICTURE N...: types KEY (it goes through the input method,
# apart from the program's own input) and waits until the field shows its
# effect, that is, until field_unlike PICTURE N... holds; the field is then
# in now.png.
type_key() {
  local key=$1; shift
  "$xsdl" keys "$title" "$key"
  wait_until field_unlike "$@" || {
    tail -5 "$work/fcitx5.log"
    cp "$work/now.png" "$build/tests/ime-fail-field.png"
    fail "the field did not change after the key $key (it shows $build/tests/ime-fail-field.png)"; }
}
# A click puts the caret into the field, End at the end of its text.
field "$work/unfocused.png"
"$xsdl" click "$title" $((dx + dw - 4)) $((dy + dh / 2))
"$xsdl" keys "$title" End
wait_until field_unlike "$work/unfocused.png" 0 || fail "the click showed no caret in the field"
cp "$work/now.png" "$work/before.png"
# Keys typed before fcitx5 has Mozc ready for the program (it loads it, and
# it starts its server, when the program's input context first takes the
# focus) reach the field as they are.
wait_until grep -q 'Loaded addon mozc' "$work/fcitx5.log" || fail "fcitx5 did not load Mozc"
wait_until eval '[ -n "$(session_server)" ]' || fail "Mozc's server did not start"

# "nihon": the composition にほn shows at the caret, nothing is committed
# yet. Each key changes the composition: n, に, にh, にほ, にほn.
type_key n "$work/before.png" 40
for key in i h o n; do
  cp "$work/now.png" "$work/composing.png"
  type_key "$key" "$work/composing.png" 0
done
cp "$work/now.png" "$work/composing.png"
cp "$work/composing.png" "$build/tests/ime-composing.png"
import -window root "$build/tests/ime-screen.png"
# It begins at the caret, after "c:\", not at the field's start.
left=$(convert "$work/before.png" "$work/composing.png" -compose difference -composite -threshold 1% \
  -trim -format '%X' info: | tr -d '+')
echo "composition drawn from x=$left of the field (width $dw)"
[ "$left" -gt 12 ] || fail "the composition is not at the caret (from x=$left)"

# "n" completes ん, Enter commits にほん (the composition's underline goes,
# the text stays); END, clicked once the field shows it, writes the directory.
type_key n "$work/composing.png" 0
cp "$work/now.png" "$work/composed.png"
type_key Return "$work/composed.png" 0 "$work/before.png" 40
"$xsdl" click "$title" $((ex + ew / 2)) $((ey + eh / 2))
wait_exit "END did not end the program"
[ "$app_status" -eq 0 ] || fail "the program exited with $app_status"
ini=$(ls "$s/bin" | grep -i '^tobaxil\.ini$' || true)
[ -n "$ini" ] || fail "no settings file"
# c:\ then にほん in code page 932: 82 C9 82 D9 82 F1.
value=$(tr -d '\r' <"$s/bin/$ini" | sed -n 's/^OutDir=//p' | tr -d '\n' | od -An -tx1 | tr -d ' \n')
echo "OutDir bytes: $value"
[ "$value" = "633a5c82c982d982f1" ] || fail "the directory is not c:\\にほん in code page 932"
echo "PASS"
