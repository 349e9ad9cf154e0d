// The scan's module-level state.
#include "scan/scan_state.h"

ScanState scan_state;
