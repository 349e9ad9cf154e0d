// What a delete-or-archive run does, and the texts that name it.
#pragma once

#include <string>

namespace cleanup {

// The two ways a run gets rid of a surplus copy.
enum class CleanOperation { remove, archive };

// The operation's word as the questions, the status bar and the log show it:
// "删除" or "归档".
const std::string& operation_word(CleanOperation op);

// Why a file's unit in a run failed; none when it did not.
enum class Refusal {
  none,
  db_locked,
  no_record,
  unreachable,
  changed,
  no_partner,
  content_differs,
  remove_failed,
  no_archive_dir,
  same_file,
  move_refused,
  db_step_failed,
  own_file,
};

// The reason as the file's log entry gives it; empty for none.
const std::string& refusal_text(Refusal why);

}  // namespace cleanup
