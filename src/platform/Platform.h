// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace wl {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Exclamation };
enum class Answer { Ok, Yes, No };

// The main window's pointer kind. Custom shows the hand pointer when one was loaded.
enum class PointerKind { Default, Busy, Custom };

// Everything the program asks of the desktop: boxes, dialogs, the clipboard, the file
// manager, the event pump and the window's pointer. The window gets the Qt Widgets
// implementation; tests get a scripted fake that records what was shown.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box. An empty title means the application title.
    virtual Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                              const QString& title = QString()) = 0;

    // A modal input box with the application title. Cancel gives the empty text.
    virtual QString inputBox(const QString& prompt, const QString& defaultAnswer) = 0;

    // The multi-select open dialog: full paths in the dialog's order, empty on cancel.
    // Filters are Qt name filters such as "Text Files (*.txt)", first one preselected.
    virtual QStringList openFilesDialog(const QString& title, const QStringList& filters) = 0;

    // The save dialog: the chosen path or the empty text on cancel. No default
    // extension and no overwrite prompt of its own.
    virtual QString saveFileDialog(const QString& title, const QStringList& filters) = 0;

    // The folder browser: the chosen folder or the empty text on cancel.
    virtual QString browseForFolder(const QString& title, const QString& initialFolder) = 0;

    // Plain-text clipboard. Each call is one attempt; callers retry.
    virtual bool clearClipboard() = 0;
    virtual bool setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;

    // Ask the desktop to show a folder in its file manager; false when the desktop could
    // not be asked (no opener installed). An opener that starts may still find nothing to
    // show the folder with: failedLater is called then, from the event loop.
    virtual bool openFolder(const QString& path, std::function<void()> failedLater) = 0;

    // Let the window handle pending events. Long loops call this for every item they
    // work on; the window may handle the events only once every few milliseconds.
    virtual void pumpEvents() = 0;
    // The same for a loop that must not be entered by another handler (the generator
    // reading a large word file): the window repaints and can be closed, and the input
    // that comes meanwhile (clicks, keys, drops) is dropped, as a busy window's would be.
    virtual void pumpEventsWithoutInput() { pumpEvents(); }

    // The main window's pointer.
    virtual PointerKind pointer() const = 0;
    virtual void setPointer(PointerKind kind) = 0;

    // The image that the Custom pointer kind shows, from a cursor file; false when it
    // cannot be loaded (Custom then shows the default arrow).
    virtual bool loadCustomPointer(const QString& cursorFile) = 0;

    // Closing the window ends the program at once.
    virtual void endProgram() = 0;

    // Whether the window may choose its place on the screen and learns where the pointer
    // is on it (X11). A Wayland compositor places windows itself and tells a program
    // pointer positions relative to its own windows only.
    virtual bool knowsScreenPositions() const = 0;

    // The caption of every box that has none of its own; set once at start-up.
    const QString& applicationTitle() const { return m_applicationTitle; }
    void setApplicationTitle(const QString& title) { m_applicationTitle = title; }

private:
    QString m_applicationTitle;
};

}  // namespace wl
