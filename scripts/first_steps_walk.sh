#!/usr/bin/env bash
# Follows the help page "Erste Schritte" in the running program, step by step, on a private X
# server with a small window manager (evilwm: keyboard focus and window frames), and photographs
# every step into the output folder (default /tmp/tafelwerk-walk). Look at the pictures.
#
#   scripts/first_steps_walk.sh [output folder]
#
# The program is build/test/tafelwerk (or TAFELWERK_PROGRAM). It starts with an empty home folder,
# so it is its first start. The pictures are read from the server's frame buffer (-fbdir): a
# picture of the root window taken with X's GetImage shows windows that lie wholly inside another
# window of the program as black rectangles on Xvfb, although they are drawn.
# Positions inside the windows are fixed offsets from their upper-left corners, measured at 96 dpi
# with the fonts of packages.txt; a changed window layout needs new offsets.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo=$PWD
program=${TAFELWERK_PROGRAM:-$repo/build/test/tafelwerk}
out=${1:-/tmp/tafelwerk-walk}
# The tools and the Debian packages that bring them (xdotool and x11-utils are not in
# packages.txt: apt-get install --no-install-recommends xdotool x11-utils).
for pair in Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils evilwm:evilwm pdftoppm:poppler-utils \
            pdftotext:poppler-utils python3:python3; do
  command -v "${pair%%:*}" >/dev/null || { echo "${pair%%:*} is missing: install the package ${pair#*:}" >&2; exit 1; }
done
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
home=$work/home
mkdir -p "$home/Bilder" "$work/fb"

# The server, the window manager, the program; all stopped at the end.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -fbdir "$work/fb" -nolisten tcp -noreset 2>/dev/null)
xvfb=$!
read -r -t 20 number <&3
export DISPLAY=":$number"
evilwm -fn fixed >/dev/null 2>&1 &
wm=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The pictures of the serial print and its data file.
python3 - "$home/Bilder" <<'EOF'
import sys
sys.path.insert(0, 'scripts')
from xwd_to_png import write_png
def disc(path, colour):
    rows = []
    for y in range(120):
        row = bytearray()
        for x in range(120):
            row += bytes(colour if (x - 60) ** 2 + (y - 60) ** 2 < 45 ** 2 else (255, 255, 255))
        rows.append(bytes(row))
    write_png(path, 120, 120, rows)
disc(sys.argv[1] + '/apfel.png', (200, 20, 20))
disc(sys.argv[1] + '/erdbeere.png', (230, 40, 120))
EOF
printf 'Name;Bild\nApfel;%s/Bilder/apfel.png\nErdbeere;%s/Bilder/erdbeere.png\n' "$home" "$home" >"$home/bilder.txt"

step=0
shot() { # a picture of the whole screen, numbered
  step=$((step + 1))
  local name
  name=$(printf '%02d-%s.png' "$step" "$1")
  python3 scripts/xwd_to_png.py "$out/$name" <"$work/fb/Xvfb_screen0"
  echo "step $step: $1 -> $out/$name"
}
window() { # waits for a visible window whose title matches; sets WID, WX, WY
  local i
  for i in $(seq 1 60); do
    WID=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$WID" ] && break
    sleep 0.5
  done
  [ -n "$WID" ] || { echo "no window \"$1\"" >&2; shot "missing"; exit 1; }
  WX=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
  WY=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
  # The window manager gives the keyboard to the window under the pointer.
  xdotool mousemove $((WX + 40)) $((WY + 40))
  sleep 1
}
at() { xdotool mousemove $((WX + $1)) $((WY + $2)); sleep 0.3; }
click() { at "$1" "$2"; xdotool click 1; sleep "${3:-1.5}"; }
drag() { # from x1 y1 to x2 y2 with the left button
  at "$1" "$2"
  xdotool mousedown 1
  xdotool mousemove $((WX + ($1 + $3) / 2)) $((WY + ($2 + $4) / 2)); sleep 0.3
  xdotool mousemove $((WX + $3)) $((WY + $4)); sleep 0.3
  xdotool mouseup 1; sleep 3
}
type_text() { xdotool type --delay 40 "$1"; }
key_for() { # presses a key over the main window until a window with the title shows
  local i
  for i in 1 2 3; do
    WX=$MX WY=$MY
    # A click on the status bar activates the main window again after a dialog has closed (the
    # window manager moves the focus only when the pointer enters a window).
    click 700 712 0.5
    at 600 450; xdotool key "$1"
    for _ in $(seq 1 10); do
      xdotool search --onlyvisible --name "$2" >/dev/null 2>&1 && { window "$2"; return; }
      sleep 1
    done
  done
  window "$2"
}

# The offsets hold for the fonts of packages.txt: the program sees those alone, through the font
# configuration of the test build (cmake/TestFonts.cmake), when there is one.
fonts=$repo/build/test/tests/fonts/fonts.conf
[ -f "$fonts" ] || fonts=
env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  ${fonts:+FONTCONFIG_FILE="$fonts"} LANG=C.UTF-8 "$program" >"$out/program.log" 2>&1 &
app=$!

# 1. The data folder, then the welcome.
window "Verzeichnis auswählen"
shot data-folder
at 600 500; xdotool key Return
window "Tafelwerk Pro$"
shot welcome
at 300 100; xdotool key Return

# 2. A new layout with a label sheet: width and height typed into their open lists.
window "Zandt's Tafelwerk Pro - "
MX=$WX MY=$WY
key_for ctrl+n "Infos zum kompletten Etikettenblatt"
click 390 170; type_text "70,00"; xdotool key Return; sleep 2
click 764 170; type_text "16,90"; xdotool key Return; sleep 2
shot sheet-chosen
click 699 598 3
window "Zu Favoriten hinzufügen"
shot favourites-question
xdotool key Return; sleep 3

# 3. Fields: a text, a picture and an area, each drawn on the label.
WX=$MX WY=$MY
label_x=338 label_y=154
click 221 8; click 271 336                      # Felder > Neues Textfeld
drag $((label_x + 50)) $((label_y + 5)) $((label_x + 140)) $((label_y + 42))
window "Eigenschaften des Textfeldes"
click 330 250; type_text "Erdbeer-Marmelade"; xdotool key Return; type_text "Juni 2026"
shot text-dialog
click 739 198 3                                 # Übernehmen
WX=$MX WY=$MY
shot text-placed
click 221 8; click 270 28                       # Felder > Neues Bildfeld
drag $((label_x + 5)) $((label_y + 3)) $((label_x + 45)) $((label_y + 38))
window "Informationen zum Bild"
click 167 105 3                                 # "…" beside Bild-Datei/-Name
window "Bild-Datei auswählen"
type_text "$home/Bilder/apfel.png"; xdotool key Return; sleep 3
window "Informationen zum Bild"
shot picture-chosen
xdotool key Return; sleep 3                     # Übernehmen
window "Eigenschaften des Bildfeldes"
shot picture-dialog
click 973 200 3                                 # Übernehmen
WX=$MX WY=$MY
click 221 8; click 278 50                       # Felder > Neues Flächenfeld
drag $((label_x + 150)) $((label_y + 5)) $((label_x + 200)) $((label_y + 38))
window "Eigenschaften des Flächenfeldes"
click 29 193                                    # Rahmen:
shot area-dialog
click 608 198 3                                 # Übernehmen
WX=$MX WY=$MY
shot fields-placed

# 4. Saving.
key_for ctrl+s "Speichern unter"
type_text "Marmelade"; xdotool key Return; sleep 3
ls "$home"/Documents/TWP-Daten/Layouts/Marmelade.twl

# 5. Printing to the PDF printer: the sheet filled, the first label to start with.
key_for ctrl+p "Drucken"
click 373 98                                    # "+": the whole sheet
shot print-dialog
xdotool key Return; sleep 4
window "Drucken"                                # the start label window
shot start-label
xdotool key Return; sleep 8
pdf=$(ls "$home"/Documents/*.pdf | head -1)
pdftoppm -r 50 -png -f 1 -l 1 "$pdf" "$out/$(printf '%02d' $((step + 1)))-pdf"; step=$((step + 1))
pdftotext "$pdf" - | head -4
echo "pdf: $pdf"

# 6. Serial print from the data file.
WX=$MX WY=$MY
click 469 8; click 565 50 3                     # Seriendruck > Vorhandene Datenquelle verwenden
window "Vorhande Datenquelle"
type_text "$home/bilder.txt"; xdotool key Return; sleep 3
window "Import von Textdateien"
shot import-format
xdotool key Return; sleep 2
shot import-separator
xdotool key Return; sleep 2
xdotool key Return; sleep 3
WX=$MX WY=$MY
shot source-connected
# The picture field takes its picture from the field "Bild".
at $((label_x + 25)) $((label_y + 20)); xdotool click --repeat 2 --delay 80 1; sleep 3
window "Eigenschaften des Bildfeldes"
click 245 56 3                                  # Bild-Infos
window "Informationen zum Bild"
click 134 44                                    # Seriendruck-Datei
click 275 105; type_text "Bild"; xdotool key Return; sleep 2
shot picture-from-field
xdotool key Return; sleep 3
window "Eigenschaften des Bildfeldes"
click 972 200 3
WX=$MX WY=$MY
click 191 656 2                                 # the next record
shot second-record
key_for ctrl+p "Drucken"
click 30 134                                    # Seriendruck
shot serial-print-dialog
xdotool key Return; sleep 4
window "Drucken"
xdotool key Return; sleep 8
pdf=$(ls -t "$home"/Documents/*.pdf | head -1)
pdftoppm -r 50 -png -f 1 -l 1 "$pdf" "$out/$(printf '%02d' $((step + 1)))-serial-pdf"; step=$((step + 1))
echo "serial pdf: $pdf"
echo "walk done; pictures in $out"
