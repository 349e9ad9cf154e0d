// Path names of page 1's widgets and the Tcl variables behind its labels.
// Tk reserves path components that start with an upper-case letter for
// classes, so those names start in lower case here.
#pragma once

#include <string>

#include "ui/widget_names.h"

inline const std::string frame_MainTab_Path = MainTab + ".frame_MainTab_Path";
inline const std::string wg_tv_Main_Path = frame_MainTab_Path + ".wg_tv_Main_Path";
inline const std::string YScroll_Main_Path = frame_MainTab_Path + ".yScroll_Main_Path";
inline const std::string HScroll_Main_Path = frame_MainTab_Path + ".hScroll_Main_Path";

inline const std::string label_Disk = MainTab + ".label_Disk";
inline const std::string label_Path = MainTab + ".label_Path";
inline const std::string text_Path = MainTab + ".text_Path";
inline const std::string label_Dir = MainTab + ".label_Dir";
inline const std::string label_DirCount = MainTab + ".label_DirCount";
inline const std::string Button_PathUp = MainTab + ".button_PathUp";

inline const std::string label_Content = MainTab + ".label_Content";
inline const std::string label_Content_Atten = MainTab + ".label_Content_Atten";
inline const std::string label_ContentCount = MainTab + ".label_ContentCount";
inline const std::string Button_Content_Mark = MainTab + ".button_Content_Mark";

inline const std::string frame_MainTab_Content = MainTab + ".frame_MainTab_Content";
inline const std::string tv_Content = frame_MainTab_Content + ".tv_Content";
inline const std::string tv_Content_VScroll1 = frame_MainTab_Content + ".tv_Content_VScroll1";
inline const std::string tv_Content_HScroll1 = frame_MainTab_Content + ".tv_Content_HScroll1";

// One drive radio button per drive, numbered by its place in list_disk.
inline std::string radiobutton_disk(size_t i) { return MainTab + ".radiobutton_disk" + std::to_string(i); }

// Tcl global variables.
inline const std::string labelDirCountVar = "labelDirCountVar";
inline const std::string labelContentCountVar = "labelContentCountVar";
inline const std::string radiobuttonDiskVar = "radiobuttonDiskVar";
