// Page 1 handlers: drives, folder tree, folder contents and marking.
#pragma once

#include <string>

void Listbox_dir_reload(const std::string& path);
void Listbox_Content_reload(const std::string& path);
