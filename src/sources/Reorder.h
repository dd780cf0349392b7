// SPDX-License-Identifier: MIT
#pragma once

namespace wl {

class SourceList;

// What Move Up and Move Down leave for the window to do after the list has changed.
struct MoveResult {
    // Whether the list takes the keyboard focus. False only when the list was left
    // alone entirely: it is empty, or no entry is current.
    bool focus = false;
    // The position of the moved entry, now current, to scroll into view; 0 when the
    // entry stayed where it was (already at the top or at the bottom).
    int position = 0;
};

// Moves the current entry one place up: its copy is inserted above the neighbour, the
// old entry removed and the copy selected. An entry carries only its text, so the copy
// loses nothing.
MoveResult MoveUp(SourceList& list);

// Moves the current entry one place down, the same way: the copy goes below the
// neighbour (an append for the last-but-one entry) and the old entry goes.
MoveResult MoveDown(SourceList& list);

// One step of a drag: exchanges the texts of the dragged entry and the target entry
// and selects the target, which now holds the dragged text. Returns the dragged
// entry's new position (the target's), or 0 when nothing was exchanged: no target, no
// dragged entry, or both hold the same text.
int ExchangeDragged(SourceList& list, int dragged, int target);

// After an exchange, the entry that auto-scroll brings into view, or 0: near the top
// of the screen (screenY below 305) the entry above the target, near the bottom
// (screenY above 364) the entry below it, each only when there is one.
int AutoScrollPosition(int target, int count, int screenY);

}  // namespace wl
