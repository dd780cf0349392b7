// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Platform.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace wl {

// The Platform on Qt Widgets: real boxes and dialogs, owned by the main window.
class WidgetsPlatform : public Platform {
public:
    WidgetsPlatform() = default;

    void setWindow(QWidget* window) { m_window = window; }
    // The hand pointer shown by the Custom pointer kind; without one Custom shows the arrow.
    void setCustomCursor(std::optional<QCursor> cursor);

    Answer messageBox(const QString& text, Buttons buttons, Icon icon,
                      const QString& title = QString()) override;
    QString inputBox(const QString& prompt, const QString& defaultAnswer) override;
    QStringList openFilesDialog(const QString& title, const QStringList& filters) override;
    QString saveFileDialog(const QString& title, const QStringList& filters) override;
    QString browseForFolder(const QString& title, const QString& initialFolder) override;
    bool clearClipboard() override;
    bool setClipboardText(const QString& text) override;
    QString clipboardText() override;
    bool openFolder(const QString& path, std::function<void()> failedLater) override;
    // Handles the pending events at most once every kPumpIntervalMs; calls in between
    // return at once.
    void pumpEvents() override;
    void pumpEventsWithoutInput() override;
    static constexpr qint64 kPumpIntervalMs = 16;
    PointerKind pointer() const override { return m_pointer; }
    void setPointer(PointerKind kind) override;
    bool loadCustomPointer(const QString& cursorFile) override;
    void endProgram() override;
    bool knowsScreenPositions() const override;

private:
    void applyCursor();

    QPointer<QWidget> m_window;
    PointerKind m_pointer = PointerKind::Default;
    QElapsedTimer m_lastPump;
    std::optional<QCursor> m_customCursor;
};

// Qt shows a lone CR as nothing; the boxes show each CR LF or CR as a line break.
QString displayLineBreaks(const QString& text);

}  // namespace wl
