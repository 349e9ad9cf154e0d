#!/usr/bin/env python3
"""Draws the donation picture (375 by 239, GIF89a) with ImageMagick: two
framed panels that take the payment codes. Run from resources/:
    python3 draw_donation.py
The guide pictures are screenshots of the running program, made by
tools/make_guide_pictures.sh.
"""
import subprocess

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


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
