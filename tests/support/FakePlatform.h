// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace wl {

// A scripted Platform for tests: it records every box and dialog with its exact texts
// and returns answers queued by the test, so no modal loop ever runs.
class FakePlatform : public Platform {
public:
    struct Box {
        QString title;  // the caption shown: the application title when none was given
        QString text;
        Buttons buttons;
        Icon icon;
    };
    struct Dialog {
        QString kind;  // "open", "save", "folder", "input"
        QString title;
        QStringList filters;
        QString initial;  // the folder browser's preselection, the input box's default
    };

    // Answers, taken in order. Without a queued answer: Ok for an OK box, No for a
    // question, the empty text (cancel) for input boxes and dialogs.
    std::deque<Answer> answers;
    std::deque<QString> inputAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;

    // Called (when set) whenever a box is shown, after it is recorded.
    std::function<void(const Box&)> onBox;
    // Called (when set) on every pump of events: tests run other handlers here.
    std::function<void()> onPump;

    QList<Box> boxes;
    QList<Dialog> dialogs;
    QStringList openedFolders;
    bool openFolderFails = false;
    std::function<void()> openFolderFailedLater;
    QList<PointerKind> pointerHistory;
    QString customPointerFile;
    int pumpCount = 0;
    int endProgramCalls = 0;
    // False plays a Wayland desktop: the window is placed for it, pointer positions are
    // only relative to the window.
    bool screenPositions = true;

    // The clipboard: failures to simulate before an attempt succeeds.
    QString clipboard;
    int clipboardFailures = 0;
    int clipboardAttempts = 0;

    Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                      const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& defaultAnswer) override;
    QStringList openFilesDialog(const QString& title, const QStringList& filters) override;
    QString saveFileDialog(const QString& title, const QStringList& filters) override;
    QString browseForFolder(const QString& title, const QString& initialFolder) override;
    bool clearClipboard() override;
    bool setClipboardText(const QString& text) override;
    QString clipboardText() override { return clipboard; }
    // Records the folder; fails when the test has set openFolderFails, and keeps what to
    // call when the opener fails later, for the test to call.
    bool openFolder(const QString& path, std::function<void()> failedLater) override
    {
        openedFolders.append(path);
        openFolderFailedLater = std::move(failedLater);
        return !openFolderFails;
    }
    void pumpEvents() override;
    PointerKind pointer() const override { return m_pointer; }
    void setPointer(PointerKind kind) override;
    bool loadCustomPointer(const QString& cursorFile) override;
    void endProgram() override { ++endProgramCalls; }
    bool knowsScreenPositions() const override { return screenPositions; }

    // The texts of the "Application Error" boxes shown so far.
    QStringList errorTexts() const;
    // The texts of the other boxes shown so far.
    QStringList messageTexts() const;

private:
    PointerKind m_pointer = PointerKind::Default;
};

}  // namespace wl
