// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>

namespace wl {

// Makes a file call again for as long as a signal cuts it short (EINTR), as one can on
// a network share or a FUSE file system: an open, a reservation of room, a truncation.
// That is no failure of the file, and reporting it would only puzzle the user. Returns
// what the last call returned; errno is that call's. Never for close, which has closed
// the file whatever it returns.
//
// An open that waits (for another program to give up its lease on the file) is cut short
// by Ctrl+C too, and made again would wait on: `between` runs before each new try and
// throws when the program was asked to stop.
template <class Call, class Between>
auto RetryInterrupted(Call call, Between between)
{
    auto result = call();
    while (result < 0 && errno == EINTR) {
        between();
        result = call();
    }
    return result;
}

template <class Call>
auto RetryInterrupted(Call call)
{
    return RetryInterrupted(call, [] {});
}

}  // namespace wl
