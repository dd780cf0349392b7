// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace wl {

// The end of the chain of symbolic links that starts at a name, found the way the
// system follows it when it opens the name: a relative target is read from the folder
// that really holds the link (its own links and ".." resolved), so a long chain through
// ".." never grows into a name longer than the system takes. The end may not exist yet.
struct LinkChainEnd {
    QByteArray path;       // as bytes, never decoded
    int error = 0;         // ELOOP for a loop, or the system's answer when a link cannot be read
    bool stopped = false;  // stopAt accepted path
    int links = 0;         // how many links led there
};

// stopAt, when given, is asked about every name on the way; where it answers true the
// chain ends there (a name that stands for an open descriptor is written through, not
// followed).
LinkChainEnd FollowLinkChain(QByteArray path, bool (*stopAt)(const QByteArray&) = nullptr);

}  // namespace wl
