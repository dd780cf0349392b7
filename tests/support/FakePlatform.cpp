// SPDX-License-Identifier: MIT
#include "FakePlatform.h"

namespace wl {

// Each box is recorded with the title it would show, using applicationTitle() when none is given.
// onBox can then react, and the answer comes from the front of the answers queue. When that queue
// is empty, the answer is Ok for an Ok-only box and No otherwise.
Answer FakePlatform::messageBox(const QString& text, Buttons buttons, Icon icon,
                                const QString& title)
{
    boxes.append(Box{title.isEmpty() ? applicationTitle() : title, text, buttons, icon});
    // The hook receives the box after it has been appended, so it can already see it in boxes.
    if (onBox)
        onBox(boxes.last());
    Answer answer = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    return answer;
}

// The prompt and default answer are recorded as an "input" dialog. Queued answers are used front
// first, one per call, and an empty string comes back once they run out.
QString FakePlatform::inputBox(const QString& prompt, const QString& defaultAnswer)
{
    dialogs.append(Dialog{QStringLiteral("input"), prompt, {}, defaultAnswer});
    if (inputAnswers.empty())
        return QString();
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

// When the queue is empty this returns an empty list, the same as a queued {}. tst_sources relies
// on that for its "Cancel" pick.
QStringList FakePlatform::openFilesDialog(const QString& title, const QStringList& filters)
{
    dialogs.append(Dialog{QStringLiteral("open"), title, filters, {}});
    if (openAnswers.empty())
        return {};
    QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString FakePlatform::saveFileDialog(const QString& title, const QStringList& filters)
{
    dialogs.append(Dialog{QStringLiteral("save"), title, filters, {}});
    if (saveAnswers.empty())
        return QString();
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QString FakePlatform::browseForFolder(const QString& title, const QString& initialFolder)
{
    dialogs.append(Dialog{QStringLiteral("folder"), title, {}, initialFolder});
    if (folderAnswers.empty())
        return QString();
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

// clearClipboard and setClipboardText share clipboardFailures. Each call counts as an attempt.
// While failures remain, one is used up and the call returns false without touching the clipboard.
bool FakePlatform::clearClipboard()
{
    ++clipboardAttempts;
    if (clipboardFailures > 0) {
        --clipboardFailures;
        return false;
    }
    clipboard.clear();
    return true;
}

bool FakePlatform::setClipboardText(const QString& text)
{
    ++clipboardAttempts;
    if (clipboardFailures > 0) {
        --clipboardFailures;
        return false;
    }
    clipboard = text;
    return true;
}

// Scramble tests read pumpCount, and onPump lets a test act during a pump.
void FakePlatform::pumpEvents()
{
    ++pumpCount;
    if (onPump)
        onPump();
}

// pointerHistory keeps every kind that was set, repeats included, while m_pointer holds only the
// latest.
void FakePlatform::setPointer(PointerKind kind)
{
    m_pointer = kind;
    pointerHistory.append(kind);
}

// The call always succeeds and only remembers the file it was given.
bool FakePlatform::loadCustomPointer(const QString& cursorFile)
{
    customPointerFile = cursorFile;
    return true;
}

// Boxes are split on the exact title "Application Error", so errorTexts and messageTexts together
// cover every box exactly once.
QStringList FakePlatform::errorTexts() const
{
    QStringList texts;
    for (const Box& box : boxes)
        if (box.title == QLatin1String("Application Error"))
            texts.append(box.text);
    return texts;
}

QStringList FakePlatform::messageTexts() const
{
    QStringList texts;
    for (const Box& box : boxes)
        if (box.title != QLatin1String("Application Error"))
            texts.append(box.text);
    return texts;
}

}  // namespace wl
