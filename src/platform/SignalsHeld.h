// SPDX-License-Identifier: MIT
#pragma once

#include <pthread.h>
#include <csignal>

namespace wl {

// Holds back every signal while a file is being swapped or overwritten, so that a stop
// either comes before the change (and the file stays) or after it (and the file is
// complete).
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_saved);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_saved{};
};

}  // namespace wl
