// SPDX-License-Identifier: MIT
#include "ProcessSignals.h"

#include <csignal>

namespace wl {

void IgnoreBrokenPipeSignal()
{
    // Value-initialised, so sa_flags is zero and no flag such as SA_RESTART or SA_SIGINFO is set.
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}

void IgnoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

void KeepChildExitStatus()
{
    struct sigaction current {};
    // The current disposition is only read here. A failed query, or any disposition other than
    // SIG_IGN, leaves things unchanged.
    if (::sigaction(SIGCHLD, nullptr, &current) != 0 || current.sa_handler != SIG_IGN)
        return;
    struct sigaction action {};
    // SIG_DFL still discards SIGCHLD, but the kernel then keeps the child as a zombie until
    // waitpid collects its status.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace wl
