// Path names of page 5's widgets.
#pragma once

#include <string>

// Spells every widget path in full, so a changed frame_Conf path must be repeated in its two
// children.
inline const std::string frame_Conf = ".nb.conf.frame_Conf";
inline const std::string frame_donate = ".nb.conf.frame_donate";
inline const std::string text_FileSize_Min = ".nb.conf.frame_Conf.text_FileSize_Min";
inline const std::string Button_Conf_Filesize = ".nb.conf.frame_Conf.Button_Conf_Filesize";
