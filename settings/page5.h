// Page 5 handlers: minimum file size, archive folder, database maintenance.
#pragma once

void Fn_DB_Info();
