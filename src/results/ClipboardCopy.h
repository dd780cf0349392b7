// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

class Platform;
class ReportList;

// How often the clipboard operations try before they give up without a word.
inline constexpr int kClipboardAttempts = 1000;

// Puts the list on the clipboard as plain text: one line per copied row, each cell
// padded with blanks to its column's widest text and followed by a TAB; the row's last
// TAB and every blank before it go, and CR LF ends the line. The ticked rows are
// copied, or every row when none is ticked. An empty list leaves the clipboard alone.
// The window is offered its events before every cell and row, so other handlers may
// run meanwhile; rows they remove are never read. True when the clipboard took the text
// (or there was nothing to copy), false when every attempt to set it failed.
bool CopyListToClipboard(Platform& platform, const ReportList& list);

// Empties the clipboard, trying up to kClipboardAttempts times; a last failure is
// not reported.
void ClearClipboard(Platform& platform);

// Places text on the clipboard, trying up to kClipboardAttempts times; true when the
// last attempt succeeded. Format 0 is plain text, the only format this desktop's
// clipboard is given here; any other format is refused (false, clipboard untouched).
bool SetClipboardText(Platform& platform, const QString& text, int format = 0);

}  // namespace wl
