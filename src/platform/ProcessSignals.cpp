// SPDX-License-Identifier: MIT
#include "ProcessSignals.h"

#include <csignal>

namespace wl {

void IgnoreBrokenPipeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace wl
