// SPDX-License-Identifier: MIT
#include "StopSignals.h"

#include "platform/Error.h"

#include <unistd.h>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace wl::cli {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
char g_temporaryFile[4096 + 1] = {};

extern "C" void onStopSignal(int signal)
{
    if (g_stopSignal != 0) {
        // Only async-signal-safe calls here.
        if (g_temporaryFile[0] != '\0')
            ::unlink(g_temporaryFile);
        ::_exit(128 + signal);
    }
    g_stopSignal = signal;
}

}  // namespace

void InstallStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a full pipe returns EINTR, so the loop gets to
    // look at the request instead of waiting for the reader.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        // A signal ignored from the start stays ignored: the shell does that for a job
        // started with & or under nohup, which Ctrl+C must not stop.
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

bool StopRequested()
{
    return g_stopSignal != 0;
}

void ThrowIfStopRequested()
{
    if (StopRequested())
        throw Error(QStringLiteral("Interrupted"));
}

int StopSignal()
{
    return g_stopSignal;
}

void RegisterTemporaryFile(const char* path)
{
    // The first byte goes in last, so a signal in between sees no name rather than half one.
    g_temporaryFile[0] = '\0';
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= sizeof g_temporaryFile)
        return;
    std::memcpy(g_temporaryFile + 1, path + 1, std::strlen(path));
    g_temporaryFile[0] = path[0];
}

}  // namespace wl::cli
