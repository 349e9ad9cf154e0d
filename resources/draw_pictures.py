#!/usr/bin/env python3
"""Draws the donation picture and the five guide pictures with ImageMagick.

The guide pictures are line drawings of the page each guide section talks
about (tabs, lists, buttons, status bar) with the section's steps marked;
screenshots of the running program can replace them. Run from resources/:
    python3 draw_pictures.py
"""
import subprocess

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
TABS = ["1、目录选取", "2、文件扫描", "3、重复处理", "4、操作记录", "5、软件设置、捐助", "软件信息 和 使用简介"]
S = 0.6            # window drawn at 60 %
OX, OY = 10, 34    # top left of the window drawing
WIDTH, HEIGHT = 880, 420


class Drawing:
    def __init__(self):
        self.ops = []

    def rect(self, x, y, w, h, fill="white", stroke="#888888", sw=1):
        self.ops += ["-fill", fill, "-stroke", stroke, "-strokewidth", str(sw),
                     "-draw", f"rectangle {x},{y} {x + w},{y + h}"]

    def text(self, x, y, s, size=11, color="#222222"):
        self.ops += ["-stroke", "none", "-fill", color, "-pointsize", str(size),
                     "-annotate", f"+{x}+{y}", s]

    def line(self, x1, y1, x2, y2, color="#cc2222", sw=2):
        self.ops += ["-fill", "none", "-stroke", color, "-strokewidth", str(sw),
                     "-draw", f"line {x1},{y1} {x2},{y2}"]

    # Widgets in window coordinates (985 x 600, page content below the tabs).
    def wx(self, x):
        return int(OX + x * S)

    def wy(self, y):
        return int(OY + 26 + y * S)

    def button(self, x, y, label, chars, mark=None):
        # CJK characters are about twice as wide as ASCII ones at this size.
        w = sum(10 if ord(c) > 0x2000 else 6 for c in label) + 8
        self.rect(self.wx(x), self.wy(y), w, 16, fill="#e4e4e4", stroke="#777777")
        self.text(self.wx(x) + 5, self.wy(y) + 12, label, size=9)
        if mark:  # to the left of the button, so the label stays readable
            self.marker(self.wx(x) - 9, self.wy(y) + 17, mark)

    def caption(self, x, y, label, size=10):
        self.text(self.wx(x), self.wy(y) + 11, label, size=size)

    def listbox(self, x, y, w, h, headings, rows=()):
        X, Y, W, H = self.wx(x), self.wy(y), int(w * S), int(h * S)
        self.rect(X, Y, W, H)
        self.rect(X, Y, W, 15, fill="#ececec", stroke="#888888")
        step = W / max(1, len(headings))
        for i, hd in enumerate(headings):
            self.text(int(X + 4 + i * step), Y + 11, hd, size=8)
        for r, row in enumerate(rows):
            for i, cell in enumerate(row):
                self.text(int(X + 4 + i * step), Y + 28 + 15 * r, cell, size=8, color="#444444")

    def marker(self, x, y, letter):
        """A red circled step letter above a widget."""
        self.ops += ["-fill", "#cc2222", "-stroke", "none",
                     "-draw", f"circle {x},{y - 9} {x + 8},{y - 9}"]
        self.text(x - 4, y - 5, letter, size=10, color="white")

    def window(self, tab, title):
        W, H = int(985 * S), int(600 * S)
        self.text(OX, 22, title, size=15, color="#1d4f91")
        self.rect(OX, OY, W, H, fill="#f3f3f3", stroke="#555555", sw=2)
        x = OX + 3
        for i, t in enumerate(TABS):
            w = int(len(t) * 11 + 14)
            active = i == tab
            self.rect(x, OY + 4, w, 20, fill="white" if active else "#dcdcdc",
                      stroke="#cc2222" if active else "#999999", sw=2 if active else 1)
            self.text(x + 7, OY + 19, t, size=9, color="#000000" if active else "#555555")
            x += w + 2
        # Status bar along the bottom.
        self.rect(OX + 1, OY + H - 20, W - 2, 18, fill="#eeeeee", stroke="#999999")
        self.text(OX + 6, OY + H - 6, "状态：", size=9)

    def notes(self, lines):
        x = OX + int(985 * S) + 16
        y = OY + 20
        for ln in lines:
            self.text(x, y, ln, size=11, color="#222222")
            y += 22

    def save(self, path):
        cmd = ["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:white", "-font", FONT] + self.ops + \
              ["-colors", "64", path]
        subprocess.run(cmd, check=True)


def status(d, text, mark=None):
    d.text(OX + 36, OY + int(600 * S) - 6, text, size=9, color="#1d4f91")
    if mark:
        d.marker(OX + 60, OY + int(600 * S) - 20, mark)


def guide_a():
    d = Drawing()
    d.window(0, "第一步：设定要搜索重复文件的目录")
    d.marker(OX + 30, OY + 4, "a")
    d.caption(10, 10, "存储盘符：")
    d.text(d.wx(95), d.wy(10) + 11, "◉ /", size=10)
    d.marker(d.wx(130), d.wy(10) + 12, "b")
    d.caption(10, 40, "当前目录：")
    d.rect(d.wx(100), d.wy(40), int(870 * S), 22)
    d.text(d.wx(104), d.wy(40) + 14, "/home/user", size=9, color="#444444")
    d.caption(10, 90, "目录：")
    d.button(210, 85, "↑..", 3)
    d.listbox(10, 113, 235, 400, ["名称"], [["文档"], ["图片"], ["下载"]])
    d.caption(255, 90, "目录内容：")
    d.button(878, 85, "设为分析目录", 6, mark="c")
    d.listbox(255, 113, 720, 400, ["名称", "类型", "分析", "占用容量", "文件数量", "重复数量"],
              [["图片", "目录", "✔", "2.1G", "3,210", "118"], ["下载", "目录", "", "", "", ""]])
    d.marker(d.wx(380), d.wy(150), "d")
    d.marker(d.wx(120), d.wy(150), "e")
    d.notes(["a) 点选“1、目录选取”标签", "b) 选取要操作的盘符", "c) 选取右侧“目录内容”中的目录，", "    点击“设为分析目录”",
             "d) 扫描过的目录显示容量、", "    文件数量等信息", "e) 两侧的目录均可双击进入"])
    d.save("guide/FA.gif")


def guide_b():
    d = Drawing()
    d.window(1, "第二步：扫描已选取的目录")
    d.marker(OX + 120, OY + 4, "a")
    d.caption(10, 10, "已标记目录：")
    d.button(484, 5, "刷新", 6)
    d.button(584, 5, "扫描目录、生成文件校验码", 12, mark="b")
    d.button(763, 5, "取消所选分析", 6)
    d.button(865, 5, "清空全部统计缓存", 6, mark="e")
    d.listbox(10, 33, 960, 490, ["目录容量", "文件数量", "已生成校验码", "▼重复容量", "重复项", "文件重复率", "目录"],
              [["2.1G", "3,210", "3,210", "420.5M", "118", "3.68%", "/home/user/图片/"]])
    d.marker(d.wx(500), d.wy(60), "d")
    status(d, "(3/4)生成校验码：1,200 / 3,210", mark="c")
    d.notes(["a) 点选“2、文件扫描”标签", "b) 点选目录，再点击", "    “扫描目录、生成文件校验码”", "c) 状态栏显示扫描进度",
             "d) 完成后显示目录容量、", "    重复文件数量和容量", "e) 目录变更后可手动", "    “清空全部统计缓存”"])
    d.save("guide/FB.gif")


def guide_c():
    d = Drawing()
    d.window(2, "第三步：浏览重复文件，删除或归档")
    d.marker(OX + 205, OY + 4, "a")
    d.caption(10, 10, "当前目录：")
    d.rect(d.wx(100), d.wy(10), int(870 * S), 22)
    d.caption(10, 73, "主操作目录：")
    d.button(238, 68, "↑..", 3)
    d.button(272, 68, "回主列表", 4)
    d.button(365, 68, "打开所选目录", 6)
    d.listbox(10, 96, 440, 130, ["目录容量", "▼重复容量", "重复项", "目录"], [["2.1G", "420.5M", "118", "图片"]])
    d.marker(d.wx(120), d.wy(120), "b")
    d.caption(460, 73, "相关目录：")
    d.button(770, 68, "切换为主操作目录", 8)
    d.button(880, 68, "打开所选目录", 6)
    d.listbox(460, 96, 510, 130, ["目录容量", "▼重复容量", "占比", "目录"], [["1.3G", "210.2M", "50%", "/备份/图片/"]])
    d.marker(d.wx(700), d.wy(120), "d")
    d.caption(10, 250, "文件清单：")
    d.text(d.wx(170), d.wy(250) + 11, "*按住Ctrl可多选*", size=8, color="#666666")
    for x, t, c in [(340, "全部不选", 4), (415, "反选", 2), (464, "选主目录文件", 6), (557, "选非主目录文件", 7),
                    (660, "选相关目录文件", 7), (788, "归档已选", 4), (880, "删除已选", 5)]:
        d.button(x, 245, t, c, mark="f" if x == 660 else ("g" if x == 880 else None))
    d.listbox(10, 273, 960, 250, ["▼容量-校验码", "文件"],
              [["1.5M-3f9a…", "/home/user/图片/a.jpg"], ["1.5M-3f9a…", "/备份/图片/a.jpg"]])
    d.marker(d.wx(400), d.wy(300), "c")
    d.notes(["a) 点选“3、重复处理”标签", "b) 在“主操作目录”选取目录，", "    双击或回车进入子目录",
             "c) “文件清单”显示重复文件", "d) “相关目录”显示重复文件", "    所在的其他目录", "f) 用选择按钮选取文件",
             "g) 删除或归档已选文件", "h) 结果见“操作记录”标签"])
    d.save("guide/FC.gif")


def guide_d():
    d = Drawing()
    d.window(3, "操作记录")
    d.marker(OX + 290, OY + 4, "")
    d.caption(10, 10, "记录数量：", size=11)
    d.text(d.wx(88), d.wy(12) + 11, "3 项", size=9)
    d.listbox(10, 33, 940, 490, ["时间", "操作", "处理结果", "文件、目录"],
              [["2021-01-23 16:05:09", "生成校验码", "失败", "/home/user/锁定.doc"],
               ["2021-01-23 16:07:41", "删除", "成功", "/备份/图片/a.jpg"],
               ["2021-01-23 16:07:41", "归档", "成功", "/备份/图片/b.jpg"]])
    d.marker(d.wx(200), d.wy(60), "a")
    d.marker(d.wx(200), d.wy(90), "b")
    d.notes(["a) 扫描、生成校验码时遇到的", "    异常记录在此处", "b) 删除、归档的每个文件的", "    处理结果列在表中"])
    d.save("guide/FD.gif")


def guide_e():
    d = Drawing()
    d.window(4, "软件设置")
    d.rect(d.wx(0), d.wy(0), int(979 * S), int(290 * S), fill="#f3f3f3", stroke="#aaaaaa")
    d.button(10, 10, "清空数据库", 8, mark="a")
    d.caption(130, 13, "清空标记目录和扫描数据")
    d.button(10, 45, "数据库整理压缩", 8, mark="b")
    d.caption(130, 48, "整理、压缩数据库使用空间")
    d.button(10, 80, "更新数据库信息", 8, mark="c")
    d.caption(130, 83, "数据库位置和占用容量")
    d.rect(d.wx(10), d.wy(130), 70, 16)
    d.text(d.wx(12), d.wy(130) + 12, "1048576", size=9)
    d.button(130, 130, "设置为最小处理文件尺寸", 11, mark="d")
    x = 340
    for q in ["0K", "1K", "10K", "50K", "100K", "500K", "1M", "5M", "10M", "50M", "100M"]:
        d.button(x, 170, q, 3)
        x += 50
    d.button(10, 220, "选择新归档目录", 8, mark="e")
    d.button(130, 220, "设置为所选目录", 8)
    d.rect(d.wx(0), d.wy(290), int(979 * S), int(225 * S), fill="#f8f8f8", stroke="#aaaaaa")
    d.caption(10, 300, "捐助")
    d.rect(d.wx(340), d.wy(295), int(375 * S), int(180 * S), fill="white", stroke="#aaaaaa")
    d.notes(["a) 清空标记目录和扫描数据，", "    用于重置软件", "b) 整理、压缩数据库", "c) 更新数据库信息",
             "d) 设置最小文件大小；", "    下面一排是快捷输入按钮", "e) 设置归档目录"])
    d.save("guide/FE.gif")


def donation():
    cmd = ["convert", "-size", "375x239", "xc:white", "-font", FONT,
           "-fill", "#f4f7fb", "-stroke", "#3a6ea5", "-strokewidth", "2", "-draw", "roundrectangle 8,8 182,230 10,10",
           "-fill", "#fbf6f0", "-stroke", "#b5651d", "-strokewidth", "2", "-draw", "roundrectangle 192,8 366,230 10,10",
           "-stroke", "#999999", "-strokewidth", "1", "-fill", "white",
           "-draw", "rectangle 30,46 160,176", "-draw", "rectangle 214,46 344,176",
           "-fill", "none", "-stroke", "#cccccc",
           "-draw", "line 30,46 160,176", "-draw", "line 160,46 30,176",
           "-draw", "line 214,46 344,176", "-draw", "line 344,46 214,176",
           "-stroke", "none", "-fill", "#3a6ea5", "-pointsize", "16", "-annotate", "+55+33", "捐助方式一",
           "-fill", "#b5651d", "-annotate", "+239+33", "捐助方式二",
           "-fill", "#555555", "-pointsize", "12",
           "-annotate", "+41+200", "付款码放置于此框内", "-annotate", "+225+200", "付款码放置于此框内",
           "-fill", "#777777", "-pointsize", "11",
           "-annotate", "+62+218", "感谢您的支持", "-annotate", "+246+218", "感谢您的支持",
           "-colors", "64", "velmoradonate.gif"]
    subprocess.run(cmd, check=True)


if __name__ == "__main__":
    donation()
    guide_a()
    guide_b()
    guide_c()
    guide_d()
    guide_e()
