#!/usr/bin/env bash
# The main window on a real screen: size and first place, the cut corners, dragging by the frame
# margin only, the stay-on-top toggle on the same window, the side menu setting the page title,
# Update opening the address from links.ini, the tray icon's CPU bars under load, and the place
# and close button of the window at twice the pixel density.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
start_window_test "$0" "$@"

# A recording opener in front of the desktop's own, so Update can be seen without a browser.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
exit 0
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
# Blanks around the value and no scheme: the program has to tidy both.
printf 'UPDATE_LINK=   downloads.example.org/velocitrone/   \n' >"$work/links.ini"

start_tray

shot() { import -window root "$1"; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# Pixels of image $1 that are clearly red: the tray's scaling may blend the bars' pure red.
reddish() {
    convert "$1" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$1 > 200 && $2 < 60 && $3 < 60' | wc -l
}
# The tray icon is a visible window of the program named like it, so tell them apart by size.
find_main() {
    main=
    for w in $(xdotool search --onlyvisible --pid "$pid" --name '^Velocitrone$' 2>/dev/null || true); do
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -gt 100 ] && main=$w
    done
    [ -n "$main" ]
}
pos() { xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }
click() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" "$1" "$2" click 1
}

shot "$work/before.png"
"$exe" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
wait_window "$pid" 30 || fail "no main window"
for _ in $(seq 150); do find_main && break; sleep 0.1; done
[ -n "$main" ] || fail "no main window apart from the tray icon"

read -r x0 y0 < <(pos)
size=$(xwininfo -id "$main" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = 640x541 ] || fail "the window is $size, not 640x541"
near "$x0" $(((1280 - 640) / 2)) 20 && near "$y0" $(((1024 - 541) / 2)) 20 ||
    fail "the window first showed at $x0,$y0, not centred"
echo "640x541 at $x0,$y0"

# The corners show the desktop through the window's shape; the panel is painted.
for _ in $(seq 150); do
    shot "$work/after.png"
    [ "$(pixel "$work/after.png" $((x0 + 20)) $((y0 + 20)))" != "$(pixel "$work/before.png" $((x0 + 20)) $((y0 + 20)))" ] && break
    sleep 0.1
done
[ "$(pixel "$work/after.png" $((x0 + 20)) $((y0 + 20)))" != "$(pixel "$work/before.png" $((x0 + 20)) $((y0 + 20)))" ] ||
    fail "the panel at (20,20) shows the desktop"
for c in 0,0 639,0 0,540 639,540; do
    sx=$((x0 + ${c%,*})) sy=$((y0 + ${c#*,}))
    [ "$(pixel "$work/after.png" $sx $sy)" = "$(pixel "$work/before.png" $sx $sy)" ] ||
        fail "corner ($c) covers the desktop: $(pixel "$work/after.png" $sx $sy)"
done
echo "corners cut"

# Each side menu item writes its own page title; Overview again gives the same picture.
declare -A seen=()
title_sum() {
    shot "$work/page.png"
    convert "$work/page.png" -crop 481x42+$((x0 + 150))+$((y0 + 55)) +repage rgb:- | md5sum | cut -d' ' -f1
}
sum=
for i in 0 1 2 3 4 5 6 7 8 9 0; do
    click 77 $((119 + 32 * i))
    # Each item's title differs from the one before it: look until it has been drawn.
    prev=$sum
    deadline=$(($(now_ms) + 10000))
    sleep 0.4
    sum=$(title_sum)
    while [ -n "$prev" ] && [ "$sum" = "$prev" ] && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        sum=$(title_sum)
    done
    if [ -z "${first:-}" ]; then
        first=$sum
    elif [ "$i" = 0 ]; then
        [ "$sum" = "$first" ] || fail "Overview's title differs the second time"
    else
        [ -z "${seen[$sum]:-}" ] || fail "items ${seen[$sum]} and $i give the same page title"
    fi
    seen[$sum]=$i
done
echo "ten page titles"

# Stay on top: the same window gains and loses the state; the second button of the toggle sits
# where the first was.
for want in yes no; do
    click 587 8
    state=
    for _ in $(seq 100); do
        state=$(xprop -id "$main" _NET_WM_STATE)
        if [ $want = yes ]; then [[ $state == *_NET_WM_STATE_ABOVE* ]] && break; else [[ $state != *_NET_WM_STATE_ABOVE* ]] && break; fi
        sleep 0.1
    done
    if [ $want = yes ]; then
        [[ $state == *_NET_WM_STATE_ABOVE* ]] || fail "stay on top did not set _NET_WM_STATE_ABOVE: $state"
    else
        [[ $state != *_NET_WM_STATE_ABOVE* ]] || fail "the second click kept _NET_WM_STATE_ABOVE"
    fi
    old=$main
    find_main || fail "the main window vanished after the stay-on-top click"
    [ "$main" = "$old" ] || fail "stay on top made a new window ($old became $main)"
done
echo "stay on top toggled on the same window"

# Drags: the left button on the margin moves the window, the right button or a start inside
# the panel does not. Small steps let the toolkit see each motion.
drag() { # x y button expected-dx expected-dy
    local bx by ax ay
    read -r bx by < <(pos)
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" "$1" "$2" mousedown "$3"
    for _ in 1 2 3 4; do
        sleep 0.05
        xdotool mousemove_relative --sync 10 8
    done
    sleep 0.2
    xdotool mouseup "$3"
    sleep 0.5
    read -r ax ay < <(pos)
    # A move is waited for; a drag that must not move is given the half second above.
    local deadline=$(($(now_ms) + 10000))
    while ! { near $((ax - bx)) "$4" 2 && near $((ay - by)) "$5" 2; } && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        read -r ax ay < <(pos)
    done
    near $((ax - bx)) "$4" 2 && near $((ay - by)) "$5" 2 ||
        fail "button $3 drag from ($1,$2) moved the window by $((ax - bx)),$((ay - by)), not $4,$5"
}
drag 4 300 1 40 32
drag 4 300 3 0 0
drag 400 300 1 0 0
drag 300 536 1 40 32
echo "drags"

# Update opens the tidied address with the desktop's opener.
click 190 34
for _ in $(seq 150); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ -s "$work/opened" ] || fail "Update did not call xdg-open; the program said: $(cat "$work/stderr")"
sleep 0.5 # a second call would show here too
[ "$(cat "$work/opened")" = "http://downloads.example.org/velocitrone/" ] ||
    fail "Update opened '$(cat "$work/opened")'"
echo "Update opened $(cat "$work/opened")"

# The tray icon's CPU bars under load.
icon=
for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    [ "$w" != "$main" ] && icon=$w
done
[ -n "$icon" ] || fail "the tray icon did not appear in the tray"
# One spinning thread per processor the program sees keeps the whole machine busy, whatever its
# size; others' work on a shared machine only adds to the load. The loads are smoothed over
# several update cycles, so the icon is looked at until its CPU bar turns red.
spin_cpu
red=0
deadline=$(($(now_ms) + 30000))
while [ "$(now_ms)" -lt "$deadline" ]; do
    kill -0 "$spinner" 2>/dev/null || fail "the CPU load was ended while the icon was measured"
    import -window "$icon" "$work/icon.png"
    red=$(reddish "$work/icon.png")
    [ "$red" -ge 4 ] && break
    sleep 0.5
done
kill "$spinner"
[ "$red" -ge 4 ] || fail "the tray icon shows $red red pixels with every processor busy"
echo "tray icon: $red red pixels under load"

kill -TERM "$pid"
wait_exit "$pid" 15 || fail "SIGTERM did not end the program"
[ "$status" = 0 ] || fail "exit status $status"

# At twice the density the window (1280 x 1082 screen pixels) is taller than the screen above
# the tray: it goes to the top of the free area, with its close button on screen and working.
QT_SCALE_FACTOR=2 "$exe" 2>"$work/stderr2" &
pid=$!
pids+=("$pid")
wait_window "$pid" 30 || fail "no main window at twice the density"
for _ in $(seq 150); do find_main && break; sleep 0.1; done
[ -n "$main" ] || fail "no main window apart from the tray icon at twice the density"
read -r x2 y2 < <(pos)
size=$(xwininfo -id "$main" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = 1280x1082 ] || fail "at twice the density the window is $size, not 1280x1082"
[ "$x2" = 0 ] && [ "$y2" = 0 ] || fail "at twice the density the window showed at $x2,$y2, not at the top left"
echo "twice the density: $size at $x2,$y2"
# The close button at (608,2) in the window's own units: it hides the window to the tray.
click $((2 * 614)) $((2 * 8))
wait_mapped "$main" 15 not || fail "the close button at twice the density did not hide the window"
echo "close button reached at twice the density"
# The close hides the window to the tray, or ends the program where its tray icon is not docked.
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
fi
wait_exit "$pid" 15 || fail "SIGTERM did not end the program at twice the density"
[ "$status" = 0 ] || fail "exit status $status at twice the density"
echo "1 passed, 0 failed"
