// SPDX-License-Identifier: MIT
#include "SecureRandom.h"

#include "platform/Error.h"

#include <sys/random.h>

#include <cerrno>

namespace wl::cli {

SecureWords::SecureWords()
{
    // The first read at once, so a system without the source fails before any output.
    refill();
}

void SecureWords::refill()
{
    auto* bytes = reinterpret_cast<unsigned char*>(m_words.data());
    std::size_t wanted = sizeof m_words;
    while (wanted > 0) {
        const ssize_t got = ::getrandom(bytes, wanted, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Error(QStringLiteral("the system's secure random source failed: %1")
                            .arg(systemErrorText(errno)));
        }
        bytes += got;
        wanted -= static_cast<std::size_t>(got);
    }
    m_used = 0;
}

}  // namespace wl::cli
