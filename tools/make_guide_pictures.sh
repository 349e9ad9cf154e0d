#!/usr/bin/env bash
# Makes the five guide pictures of page 6 (FA.gif to FE.gif) from the real
# program: starts it under a virtual X server with a small prepared home
# folder, works through pages 1, 2, 3, 4 and 5 with the mouse and keyboard as
# the guide describes (mark folders, scan them, review copies and archive
# two, set the archive folder), and takes a screenshot of each page.
#
#   tools/make_guide_pictures.sh [PROGRAM] [OUTPUT_FOLDER]
#
# PROGRAM defaults to build/twinsweep, OUTPUT_FOLDER to resources/guide.
# Needs xvfb-run, xdotool, xwininfo and ImageMagick (import, convert); uses
# sqlite3, when installed, to check that every marked folder was scanned.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/twinsweep}")
out=$(realpath -m "${2:-$repo/resources/guide}")
width=880  # fits the text of page 6

if [ -z "${GUIDE_UNDER_XVFB:-}" ]; then
  exec env GUIDE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program" "$out"
fi

# A fixed folder, so the paths in the pictures read the same at every run.
work=/tmp/twinsweep-guide
rm -rf "$work"
mkdir -p "$work"
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The home folder: photos, documents and downloads, with copies of some of
# them in a backup folder and in the downloads, and one folder left unmarked.
home=$work/home
mkdir -p "$home"/{照片,文档,下载,音乐,备份/照片备份,备份/文档备份,归档}
head -c 300000 /dev/urandom >"$home/照片/海边.jpg"
head -c 250000 /dev/urandom >"$home/照片/生日.jpg"
head -c 180000 /dev/urandom >"$home/照片/旅行.png"
head -c 40000 /dev/urandom >"$home/文档/报告.docx"
head -c 20000 /dev/urandom >"$home/文档/预算.xlsx"
echo "买牛奶" >"$home/文档/笔记.txt"
head -c 500000 /dev/urandom >"$home/下载/安装包.zip"
head -c 90000 /dev/urandom >"$home/音乐/歌曲.mp3"
cp "$home/照片/海边.jpg" "$home/照片/生日.jpg" "$home/备份/照片备份/"
cp "$home/文档/报告.docx" "$home/文档/预算.xlsx" "$home/备份/文档备份/"
cp "$home/照片/旅行.png" "$home/下载/"

HOME=$home "$program" >"$work/program.log" 2>&1 &
app_pid=$!

# The main window, found by its title.
win=
for _ in $(seq 100); do
  win=$(xwininfo -root -children 2>/dev/null | awk '/"岚舟重复文件清理软件"/ {print $1; exit}')
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the program's window did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1.5

# Clicks at window coordinates (pixels from the window's top left corner).
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep "${3:-0.5}"; }
double_click() { xdotool mousemove --window "$win" "$1" "$2" click --repeat 2 --delay 80 1; sleep "${3:-0.8}"; }
key() { xdotool key "$@"; sleep 0.8; }
tab() {
  local x=(0 48 145 242 339 454)  # the tab texts' centres
  click "${x[$1]}" 11
}
shot() {
  sleep 0.5
  import -window "$win" "$work/$1.png"
  convert "$work/$1.png" -resize "${width}x" -colors 256 "$out/$1.gif"
  echo "wrote $out/$1.gif"
}
mkdir -p "$out"

# Rows of the lists: 20 pixels apart; the first row of each list.
row=20
content_row0=170   # page 1, folder contents
db_row0=90         # page 2, marked folders
master_row0=158    # page 3, main folders and related folders

# Page 1 lists the home folder by name: 下载, 备份, the data folder, 归档,
# 文档, 照片, 音乐. Mark 下载, 备份, 文档 and 照片.
tab 1
for r in 0 1 4 5; do
  click 300 $((content_row0 + row * r))
  click 925 117 1
done

# Page 2: scan every marked folder. The list is sorted by duplicate size, so
# its order changes as folders are scanned; a second pass picks up any that
# moved past the first.
tab 2
for pass in 1 2; do
  for r in 0 1 2 3; do
    click 600 $((db_row0 + row * r))
    click 668 39 2
  done
done
db="$home/岚舟重复文件清理/velmoratwinsweep.db"
if command -v sqlite3 >/dev/null; then
  unscanned=$(sqlite3 -readonly "$db" "select count(*) from target_path p where not exists
      (select 1 from target_file f where substr(f.filename, 1, length(p.pathname)) = p.pathname)")
  [ "$unscanned" = 0 ] || { echo "$unscanned marked folders were not scanned" >&2; exit 1; }
fi
shot FB

# Page 5: choose the archive folder in the folder chooser, save it, show the
# database information and a quick-set value in the entry.
tab 5
click 70 243 1
xdotool type --delay 30 "$home/归档"
key Return
key Return
click 191 283
click 70 83
click 416 204
shot FE

# Page 1 again: enter a folder and come back, so the list shows the
# statistics of the scanned folders; then select the unmarked 音乐.
tab 1
double_click 300 $content_row0 1.5
click 231 117 1.5
click 300 $((content_row0 + row * 6))
shot FA

# Page 3: the photos as main folder, the backup as related folder, and the
# copies in the backup selected.
tab 3
click 200 $master_row0 1.5
click 750 $master_row0 1.5
click 709 277
shot FC

# Archive the selected copies (confirm, then close the result box) and show
# the operation log on page 4.
click 834 277 1
key Return
key Return
[ -n "$(ls -A "$home/归档")" ] || { echo "nothing was archived" >&2; exit 1; }
tab 4
shot FD
