// Page 6: about text and guide.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct Page6State {
  std::vector<std::string> guide_sections;  // the five guide sections
  std::string txt_version;                  // the about text
  std::vector<std::string> images;          // photo image names, FA to FE; held for the window's life
  int guide_count = 0;
};

extern Page6State page6;

inline const std::string about_view = ".nb.about.wg_txt_about";
inline const std::string about_view_yscroll = ".nb.about.wg_txt_about_VScroll1";

std::vector<std::string> about_lines();
std::vector<std::string> guide_texts();
std::string guide_picture_path(char letter);  // program_dir/guide/F?.gif

}  // namespace ui
