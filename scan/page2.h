// Page 2 handlers: the marked-folder list and the scan.
#pragma once

void DBMark_reload();
