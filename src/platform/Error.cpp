// SPDX-License-Identifier: MIT
#include "Error.h"

#include <cstring>

namespace wl {

QString systemErrorText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

}  // namespace wl
