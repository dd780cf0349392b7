// SPDX-License-Identifier: MIT
// The results list's exports, "Clear Results" and its Delete key.
#include "Form1.h"

#include "ListViewWidget.h"

#include "platform/FileTests.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "results/ClipboardCopy.h"
#include "results/CommaDelimited.h"
#include "results/OverwriteQuestion.h"
#include "results/ResultsSnapshot.h"
#include "results/SaveDialog.h"
#include "results/TextExport.h"

namespace wl {

namespace {

const char* const kClipboardRefused =
    QT_TRANSLATE_NOOP("wl::Form1",
                      "The results could not be copied: the clipboard did not take them.\r\r"
                      "Another program may be holding the clipboard. Please try again.");

}  // namespace

// "Save Results As Text File".
void Form1::PushButton6_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton6_Click "));
    const QString path = AskForSavePath(m_platform, steps);
    if (path.isEmpty())
        return;

    bool exists = false;
    bool answer = false;
    if (steps.run(120, [&] { exists = FileExists(path); }) && !exists)
        steps.run(124, [&] { answer = true; });
    else
        steps.run(122, [&] { answer = AskOverwrite(m_platform, path); });
    if (!answer)
        return;
    WriteTextFile(m_results, path, steps);
}

// "Copy Results To Clipboard".
void Form1::PushButton8_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton8_Click "));
    // The rows as they are at the click: the copy lets the window handle events, and a
    // run started meanwhile must not mix its rows into what is copied.
    bool copied = false;
    if (!steps.run(106,
                   [&] { copied = CopyListToClipboard(m_platform, ResultsSnapshot(m_results)); }))
        return;  // the error box has said what went wrong; nothing was copied
    if (!copied) {
        // Saying "copied" when the clipboard never took the text would be false.
        steps.run(108,
                  [&] { m_platform.messageBox(tr(kClipboardRefused), Buttons::Ok, Icon::None); });
        return;
    }
    steps.run(108, [&] {
        m_platform.messageBox(tr("Results have been copied to the clipboard.\r\r"
                                 "Click a text area where you normally type and "
                                 "press Ctrl+V to paste the clipboard."),
                              Buttons::Ok, Icon::None);
    });
}

// "Clear Results".
void Form1::PushButton9_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton9_Click "));
    steps.run(100, [&] { m_results.clear(); });
}

// "Save As Comma Delimited".
void Form1::PushButton12_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton12_Click "));
    const QString path = AskForSavePath(m_platform, steps);
    if (path.isEmpty())
        return;
    steps.run(120, [&] { m_platform.setPointer(PointerKind::Busy); });
    steps.run(122, [&] { WriteCommaDelimited(m_platform, m_results, path); });
    // Runs after a failed write too: the busy pointer is what blocks the Delete keys.
    steps.run(124, [&] { m_platform.setPointer(PointerKind::Default); });
}

// The Delete key removes the current row, whatever the modifiers, unless work is in
// progress. Other keys are the list's own.
void Form1::ListView2_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    if (keyCode != kDeleteKeyCode || isBusy() || m_results.count() < 1)
        return;
    // With rows but none current there is nothing to remove.
    const int current = m_results.currentPosition();
    if (current > 0)
        m_results.remove(current);
}

}  // namespace wl
