// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>

namespace wl {

// Makes a file call again for as long as a signal cuts it short (EINTR), as one can on
// a network share or a FUSE file system: an open, a reservation of room, a truncation.
// That is no failure of the file, and reporting it would only puzzle the user. Returns
// what the last call returned; errno is that call's. Never for close, which has closed
// the file whatever it returns.
template <class Call>
auto RetryInterrupted(Call call)
{
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

}  // namespace wl
