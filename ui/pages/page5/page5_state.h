// Module-level state of page 5, kept together so that a test can start from
// a fresh state (page5 = Page5State{}).
#pragma once

#include <string>

namespace ui {

struct Page5State {
  std::string purge_dir_new;  // archive folder chosen and not yet saved; "" when none
};

extern Page5State page5;

}  // namespace ui
