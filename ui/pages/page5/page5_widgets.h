// Path names of page 5's widgets: the settings frame and the donation panel.
// Tk keeps window names that begin with a capital letter for classes, so a
// path begins in lower case where the widget's name does not.
#pragma once

#include <string>

#include "ui/widget_names.h"

namespace ui {

inline const std::string settings_frame = ".nb.conf.frame_Conf";
inline const std::string donation_frame = ".nb.conf.frame_donate";

// Database maintenance rows.
inline const std::string compact_button = ".nb.conf.frame_Conf.button_Conf_DBV";
inline const std::string compact_caption = ".nb.conf.frame_Conf.label_Conf_DBV";
inline const std::string db_info_button = ".nb.conf.frame_Conf.button_Conf_DBInfo";
inline const std::string db_info_caption = ".nb.conf.frame_Conf.label_Conf_DBInfo";
inline const std::string db_reset_button = ".nb.conf.frame_Conf.button_Conf_DBReset";
inline const std::string db_reset_caption = ".nb.conf.frame_Conf.label_Conf_DBReset";

// Minimum file size row (its button is in ui/widget_names.h) and its
// quick-set row. A quick-set button's path is quickset_button_prefix
// followed by its text ("0K" ... "100M").
inline const std::string min_size_text = ".nb.conf.frame_Conf.text_FileSize_Min";
inline const std::string min_size_caption = ".nb.conf.frame_Conf.label_Conf_Currsize";
inline const std::string quickset_caption = ".nb.conf.frame_Conf.label_Conf_Filesize_Quick";
inline const std::string quickset_button_prefix = ".nb.conf.frame_Conf.button_Conf_Filesize_Quick";

// Archive folder rows.
inline const std::string archive_choose_button = ".nb.conf.frame_Conf.button_Conf_PurgeDir";
inline const std::string archive_dir_caption = ".nb.conf.frame_Conf.label_Conf_PurgeDir";
inline const std::string archive_save_button = ".nb.conf.frame_Conf.button_Conf_PurgeDir_new";
inline const std::string archive_new_caption = ".nb.conf.frame_Conf.label_Conf_PurgeDir_new";

// Donation panel. The caption and the picture are two labels; Tk needs a
// path of its own for each.
inline const std::string donation_caption = ".nb.conf.frame_donate.label_donate";
inline const std::string donation_picture = ".nb.conf.frame_donate.label_donate_img";
inline const std::string paypal_caption = ".nb.conf.frame_donate.label_donate_paypal";
inline const std::string paypal_text = ".nb.conf.frame_donate.text_donate_paypal";
inline const std::string paypal_button = ".nb.conf.frame_donate.button_donate_paypal";

// The donation picture, a Tk photo image that lives as long as the window.
inline const std::string donation_image = "donate_img";

}  // namespace ui
