#pragma once

#include <QtGlobal>

namespace wl {

// The memory the program can still take, in bytes: the system's available memory, or
// less where the program's control group sets a lower limit. 0 when nothing tells.
qint64 AvailableMemoryBytes();

}  // namespace wl
