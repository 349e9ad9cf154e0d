// Path names of page 5's widgets: the settings frame and the donation panel.
// Tk keeps window names that begin with a capital letter for classes, so a
// path begins in lower case where the widget's name does not.
#pragma once

#include <string>

inline const std::string frame_Conf = ".nb.conf.frame_Conf";
inline const std::string frame_donate = ".nb.conf.frame_donate";

// Database maintenance rows.
inline const std::string button_Conf_DBV = ".nb.conf.frame_Conf.button_Conf_DBV";
inline const std::string label_Conf_DBV = ".nb.conf.frame_Conf.label_Conf_DBV";
inline const std::string button_Conf_DBInfo = ".nb.conf.frame_Conf.button_Conf_DBInfo";
inline const std::string label_Conf_DBInfo = ".nb.conf.frame_Conf.label_Conf_DBInfo";
inline const std::string button_Conf_DBReset = ".nb.conf.frame_Conf.button_Conf_DBReset";
inline const std::string label_Conf_DBReset = ".nb.conf.frame_Conf.label_Conf_DBReset";

// Minimum file size row and its quick-set row. A quick-set button's path is
// quickset_button_prefix followed by its text ("0K" ... "100M").
inline const std::string text_FileSize_Min = ".nb.conf.frame_Conf.text_FileSize_Min";
inline const std::string Button_Conf_Filesize = ".nb.conf.frame_Conf.button_Conf_Filesize";
inline const std::string label_Conf_Currsize = ".nb.conf.frame_Conf.label_Conf_Currsize";
inline const std::string label_Conf_Filesize_Quick = ".nb.conf.frame_Conf.label_Conf_Filesize_Quick";
inline const std::string quickset_button_prefix = ".nb.conf.frame_Conf.button_Conf_Filesize_Quick";

// Archive folder rows.
inline const std::string button_Conf_PurgeDir = ".nb.conf.frame_Conf.button_Conf_PurgeDir";
inline const std::string label_Conf_PurgeDir = ".nb.conf.frame_Conf.label_Conf_PurgeDir";
inline const std::string button_Conf_PurgeDir_new = ".nb.conf.frame_Conf.button_Conf_PurgeDir_new";
inline const std::string label_Conf_PurgeDir_new = ".nb.conf.frame_Conf.label_Conf_PurgeDir_new";

// Donation panel. The caption and the picture are two labels; Tk needs a
// path of its own for each.
inline const std::string label_donate = ".nb.conf.frame_donate.label_donate";
inline const std::string label_donate_img = ".nb.conf.frame_donate.label_donate_img";
inline const std::string label_donate_paypal = ".nb.conf.frame_donate.label_donate_paypal";
inline const std::string text_donate_paypal = ".nb.conf.frame_donate.text_donate_paypal";
inline const std::string button_donate_paypal = ".nb.conf.frame_donate.button_donate_paypal";

// The donation picture, a Tk photo image that lives as long as the window.
inline const std::string donate_img = "donate_img";
