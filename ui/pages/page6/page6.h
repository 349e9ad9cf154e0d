// Page 6: about text and guide.
#pragma once

#include <string>
#include <vector>

struct AboutPage {
  std::vector<std::string> guide_txt_list;  // the five guide sections
  std::string TXT_Version;                  // the about text
  std::vector<std::string> imgs;            // photo image names, FA to FE; held for the window's life
  int guide_count = 0;
};

extern AboutPage about_page;

inline const std::string wg_txt_about = ".nb.about.wg_txt_about";
inline const std::string wg_txt_about_VScroll1 = ".nb.about.wg_txt_about_VScroll1";

std::vector<std::string> Fn_About_Lines();
std::vector<std::string> Fn_Guide_Texts();
std::string Fn_Guide_Picture_Path(char letter);  // program_dir/guide/F?.gif
