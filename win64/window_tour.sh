#!/usr/bin/env bash
# Drives the real program from the zip the way a user would, under Wine and Xvfb (1280x1024): a fresh
# prefix, the zip unpacked into C:\TwinSweep, a folder tree with Chinese and emoji names and copies
# in the user's home; then, by pointer clicks (xdotool) at the places the fixed layout gives: marks
# two folders on page 1, scans both on page 2, deletes one copy and archives another on page 3 (the
# archive folder is set in the settings table beforehand, since the folder chooser is Windows' own),
# closes the window, and checks the files on disk and the database (integrity, backslash keys):
# exits nonzero when the window never shows or either differs from what the clicks must leave.
# Screenshots of every page go to OUT (default build-win64/tour). Needs the zip (make_windows_zip.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
out=${OUT:-$top/build-win64/tour}
zip_file=${ZIP:-$top/dist/twinsweep-win64.zip}
export TS_WINE_NO_PATH=1 TS_WINEPREFIX=$out/wineprefix
unset TCL_LIBRARY TK_LIBRARY
rm -rf "$out" && mkdir -p "$out"
source "$here/wine_env.sh"
trap ts_wine_stop EXIT
ts_wine_start
app=$WINEPREFIX/drive_c/TwinSweep
mkdir -p "$app" && (cd "$app" && unzip -q "$zip_file")
home=$WINEPREFIX/drive_c/users/$(id -un)
mkdir -p "$home/照片 📷/2024" "$home/照片 📷/备份" "$home/文档"
printf 'same picture bytes' > "$home/照片 📷/2024/海边😀.jpg"
printf 'same picture bytes' > "$home/照片 📷/备份/海边😀.jpg"
printf 'same picture bytes' > "$home/文档/副本.jpg"
printf 'another text' > "$home/文档/笔记.txt"
printf 'another text' > "$home/照片 📷/笔记 copy.txt"

# Runs the command every half second until it succeeds, for at most SECONDS; ends the tour with
# MESSAGE when it never does.
wait_for() {
  local tries=$(($1 * 2)) message=$2
  shift 2
  until "$@"; do
    sleep 0.5
    tries=$((tries - 1))
    if ((tries <= 0)); then
      echo "$message" >&2
      exit 1
    fi
  done
}
window_shown() { xdotool search --onlyvisible --class twinsweep >/dev/null 2>&1; }
program_ended() { ! kill -0 "$program" 2>/dev/null; }

# Starts the program and waits until its window shows, and a moment more for it to draw.
start() {
  (cd "$app/bin" && LANG=zh_CN.UTF-8 LC_ALL= "$WINE" 'C:\TwinSweep\bin\twinsweep.exe' >>"$out/program.txt" 2>&1) &
  program=$!
  wait_for 90 "the program's window did not show" window_shown
  sleep 2
}
shot() { sleep "${2:-1.5}"; import -window root "$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }
tab() { click "$1" 243; }   # the notebook's tabs
# Closes the window by its close button; the program must end, with status 0.
close_window() {
  click 1123 223
  wait_for 60 "the program did not end when its window was closed" program_ended
  local status=0
  wait "$program" || status=$?
  if ((status != 0)); then
    echo "the program ended with status $status" >&2
    exit 1
  fi
}
page1=204 page2=300 page3=400 page4=500 page5=619 page6=765

# First run: the six pages; mark 照片 📷 and 文档 (rows of the content list) and scan both.
start
shot page1_start
click 439 698; sleep 1; click 1072 351; sleep 1.5
click 439 678; sleep 1; click 1072 351; sleep 1.5
tab $page1; shot page1
tab $page2; sleep 1
click 778 319; sleep 0.7; click 814 272; sleep 4
click 778 339; sleep 0.7; click 814 272; shot page2 4
tab $page3; shot page3 2
tab $page4; shot page4
tab $page5; shot page5
tab $page6; shot page6
close_window

# Second run, with the archive folder set: on page 3 pick 照片 📷, delete the first copy, archive
# the third row's file; each confirmation box is answered with Return (是, then 确定).
mkdir -p "$home/归档 📦"
sqlite3 "$home/岚舟重复文件清理/velmoratwinsweep.db" \
  "insert into sys_config (item, str_value) values ('purge_dir', 'C:\\users\\$(id -un)\\归档 📦')"
start
tab $page3; sleep 1.5
click 501 382; shot page3_files 2.5
click 440 559; sleep 0.8; click 1071 511; shot page3_delete_box 2
xdotool key Return; sleep 2; xdotool key Return; shot page3_deleted 2
click 440 600; sleep 0.8; click 979 511; shot page3_archive_box 2
xdotool key Return; sleep 2; xdotool key Return; shot page3_archived 2
tab $page4; shot page4_log
close_window

files=$(cd "$home" && find "照片 📷" 文档 "归档 📦" -type f | LC_ALL=C sort)
database=$(sqlite3 "$home/岚舟重复文件清理/velmoratwinsweep.db" "pragma integrity_check;
  select pathname from target_path order by 1; select filename, pathname, dup_count from target_file order by 1;")
echo "== files left"
echo "$files"
echo "== database"
echo "$database"
echo "screenshots: $out"

# What the clicks must have left: the first copy of the picture deleted, the text's copy archived,
# every key with backslashes, the counts recounted after both.
b='\'    # one backslash
u="C:${b}users$b$(id -un)"
want_files=$(printf '%s\n' "归档 📦/笔记 copy.txt" "文档/副本.jpg" "文档/笔记.txt" "照片 📷/2024/海边😀.jpg")
want_database=$(printf '%s\n' ok "$u${b}文档$b" "$u${b}照片 📷$b" \
  "$u${b}文档${b}副本.jpg|$u${b}文档$b|2" "$u${b}文档${b}笔记.txt|$u${b}文档$b|1" \
  "$u${b}照片 📷${b}2024${b}海边😀.jpg|$u${b}照片 📷${b}2024$b|2")
status=0
if [[ $files != "$want_files" ]]; then
  echo "files left differ from what the tour should leave:" >&2
  diff <(echo "$want_files") <(echo "$files") >&2 || true
  status=1
fi
if [[ $database != "$want_database" ]]; then
  echo "the database differs from what the tour should leave:" >&2
  diff <(echo "$want_database") <(echo "$database") >&2 || true
  status=1
fi
exit $status
