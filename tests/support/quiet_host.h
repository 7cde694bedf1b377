#pragma once

#include "core/base/quiet_host.h"

namespace lorimund::testing {

// The program's own quiet desktop (the command-line export runs on it), for the
// benchmarks and fuzz targets: Ok to message boxes, cancel to dialogs.
using lorimund::QuietHost;

} // namespace lorimund::testing
