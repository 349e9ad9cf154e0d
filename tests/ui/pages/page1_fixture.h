// Page 1 in the real window: reading its two lists and its layout, and
// clicking rows as a user does.
#pragma once

#include <string>
#include <vector>

#include "store/db.h"
#include "store/store.h"
#include "tests/ui/app_fixture.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"

class Page1Test : public AppTest {
 protected:
  using Names = std::vector<std::string>;

  // The names a list shows, top to bottom.
  Names column1(const std::string& tv) {
    Names out;
    for (auto& item : tk::tree_children(tv)) out.push_back(tk::tree_values(tv, item).at(0));
    return out;
  }
  std::string item_of(const std::string& tv, const std::string& shown) {
    for (auto& item : tk::tree_children(tv))
      if (tk::tree_values(tv, item).at(0) == shown) return item;
    ADD_FAILURE() << "no row " << shown << " in " << tv;
    return "";
  }
  // One press and release of the left button on the row, as a user clicks,
  // after scrolling it into view; twice in a row makes a double click.
  void click(const std::string& tv, const std::string& shown, int times = 1) {
    const std::string item = item_of(tv, shown);
    if (item.empty()) return;
    tk::call({tv, "see", item});
    pump();
    click_row(tv, item, times);
  }
  void double_click(const std::string& tv, const std::string& shown) { click(tv, shown, 2); }

  std::string path_text() { return tk::text_get(ui::current_folder_text); }
  Names marked() {
    Names out;
    for (auto& r : store::conn().query("select pathname from target_path order by pathname"))
      out.push_back(store::as_text(r[0]));
    return out;
  }
  // The place a widget was put at: {x, y}.
  Names place_xy(const std::string& w) {
    auto info = tk::call({"place", "info", w}).elements();
    Names xy(2);
    for (size_t i = 0; i + 1 < info.size(); i += 2) {
      if (info[i].str() == "-x") xy[0] = info[i + 1].str();
      if (info[i].str() == "-y") xy[1] = info[i + 1].str();
    }
    return xy;
  }
};
