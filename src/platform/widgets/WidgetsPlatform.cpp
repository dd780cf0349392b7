// SPDX-License-Identifier: MIT
#include "WidgetsPlatform.h"

#include "ClipboardHandover.h"
#include "platform/ProcessSignals.h"
#include "platform/RegularFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace wl {

namespace {

// Qt's own open dialog answers the rows of its list that a name typed into the name field
// selects by writing their bare names into the field, unless the field has the keyboard
// focus. While a path is typed the completer's list of names has the focus, so the first
// of several names typed in quotes, "/home/u/w/sA.txt" "/home/u/w/sB.txt", became sA.txt
// as soon as it was complete; the typing went on after it, and the bare name was then
// looked for in the dialog's folder, so the file came back only when that was its folder.
// A text the user typed with quotes is kept: the dialog's own rewrite of it is undone,
// unless a row was picked in the dialog's list itself, where the rewrite is the answer.
class OpenFilesDialog : public QFileDialog {
public:
    OpenFilesDialog(QWidget* parent, const QString& title, const QString& filter)
        : QFileDialog(parent, title, QString(), filter)
    {
        setFileMode(QFileDialog::ExistingFiles);
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return;  // the desktop's own dialog
        connect(edit, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_typed = text; });
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            if (text.isEmpty() || text == m_typed || !m_typed.contains(QLatin1Char('"')) ||
                edit->hasFocus() || pickedInList())
                return;
            // At once: the next key goes on from the text the user sees.
            edit->setText(m_typed);
        });
    }

    // The names typed in quotes, when every one is a file: taken from the text, a relative
    // one in the dialog's folder, not from the rows the typing selected on the way (with
    // the field not holding the keyboard, the folders of each path stay selected too, and
    // would send the Enter into one of them).
    QStringList typedFiles() const { return m_files; }

    void accept() override
    {
        m_files = quotedFiles();
        if (m_files.isEmpty())
            QFileDialog::accept();  // the dialog goes its own way, and names what is missing
        else
            QDialog::accept();
    }

private:
    QStringList quotedFiles() const
    {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || !edit->text().contains(QLatin1Char('"')))
            return {};
        // "one" "two": every second part of the text split at the quotes is a name.
        const QStringList parts = edit->text().split(QLatin1Char('"'));
        const QDir folder = directory();
        QStringList names;
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            QString name = parts[i];
            if (name.isEmpty())
                continue;
            if (name.startsWith(QLatin1String("~/")))
                name = QDir::homePath() + name.mid(1);
            const QString path = folder.absoluteFilePath(name);
            if (!QFileInfo(path).isFile())
                return {};
            names << path;
        }
        return names;
    }

    // Whether the keyboard is in one of the dialog's own lists (a row clicked or chosen
    // with the keys), not in the completer's list beside the field.
    bool pickedInList() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && isAncestorOf(focus) && qobject_cast<QAbstractItemView*>(focus);
    }

    QString m_typed;
    QStringList m_files;
};

// Where a cursor or icon file puts the pointer's hot spot. Qt's ico plugin reads the
// picture but not the hot spot, which a cursor file keeps in its directory entry (in
// place of an icon's planes and bit depth): the first entry's, as the plugin reads the
// first picture. An icon used as a pointer points with its centre, as on Windows.
QPoint hotSpot(const QByteArray& file, const QSize& picture)
{
    auto word = [&file](int at) { return int(uchar(file[at])) | (int(uchar(file[at + 1])) << 8); };
    constexpr int kCursor = 2;
    constexpr int kFirstEntryHotSpot = 6 + 4;  // after the directory header and 4 bytes
    if (file.size() < kFirstEntryHotSpot + 4 || word(2) != kCursor)
        return QPoint(picture.width() / 2, picture.height() / 2);
    const QPoint spot(word(kFirstEntryHotSpot), word(kFirstEntryHotSpot + 2));
    return QPoint(qBound(0, spot.x(), picture.width() - 1),
                  qBound(0, spot.y(), picture.height() - 1));
}

}  // namespace

QString displayLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void WidgetsPlatform::setCustomCursor(std::optional<QCursor> cursor)
{
    m_customCursor = std::move(cursor);
    applyCursor();
}

Answer WidgetsPlatform::messageBox(const QString& text, Buttons buttons, Icon icon,
                                   const QString& title)
{
    QMessageBox box(m_window);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(displayLineBreaks(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString WidgetsPlatform::inputBox(const QString& prompt, const QString& defaultAnswer)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(m_window, applicationTitle(), displayLineBreaks(prompt),
                              QLineEdit::Normal, defaultAnswer, &ok);
    return ok ? answer : QString();
}

QStringList WidgetsPlatform::openFilesDialog(const QString& title, const QStringList& filters)
{
    OpenFilesDialog dialog(m_window, title, filters.join(QStringLiteral(";;")));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.typedFiles().isEmpty() ? dialog.selectedFiles() : dialog.typedFiles();
}

QString WidgetsPlatform::saveFileDialog(const QString& title, const QStringList& filters)
{
    return QFileDialog::getSaveFileName(m_window, title, QString(),
                                        filters.join(QStringLiteral(";;")), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString WidgetsPlatform::browseForFolder(const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(m_window, title, initialFolder,
                                             QFileDialog::ShowDirsOnly);
}

bool WidgetsPlatform::clearClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    return clipboard->text().isEmpty();
}

bool WidgetsPlatform::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    return clipboard->text() == text;
}

QString WidgetsPlatform::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool WidgetsPlatform::openFolder(const QString& path, std::function<void()> failedLater)
{
    // xdg-open comes with xdg-utils also where no program can show a folder; it then
    // says so and exits with an error, after seconds of looking on a busy machine. Qt's
    // launcher only tells whether it started, so the opener runs here and its answer is
    // heard when it comes, the window staying live meanwhile. An opener that keeps
    // running has started a file manager that holds it: the folder is on screen.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Qt may still know a way: a sandbox's portal, a desktop's own opener.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    KeepChildExitStatus();
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    // What the opener and the file manager print goes where the program's own output
    // goes; a pipe nobody reads would stall them.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(
        process, &QProcess::finished, process,
        [process, failedLater = std::move(failedLater)](int code, QProcess::ExitStatus how) {
            process->deleteLater();
            if ((how != QProcess::NormalExit || code != 0) && failedLater)
                failedLater();
        });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

void WidgetsPlatform::pumpEvents()
{
    // The long loops (a copy of every row, a folder scan) offer a pump for every item;
    // handling the window's events once a frame keeps it as lively, where doing it every
    // time would spend more on polling than on the work.
    if (m_lastPump.isValid() && m_lastPump.elapsed() < kPumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_lastPump.start();
}

namespace {

// Drops the user's input on its way to any widget, for as long as it is installed.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        static constexpr QEvent::Type kInput[] = {QEvent::MouseButtonPress,
                                                  QEvent::MouseButtonRelease,
                                                  QEvent::MouseButtonDblClick,
                                                  QEvent::KeyPress,
                                                  QEvent::KeyRelease,
                                                  QEvent::ShortcutOverride,
                                                  QEvent::Shortcut,
                                                  QEvent::Wheel,
                                                  QEvent::TouchBegin,
                                                  QEvent::TouchUpdate,
                                                  QEvent::TouchEnd,
                                                  QEvent::DragEnter,
                                                  QEvent::DragMove,
                                                  QEvent::Drop,
                                                  QEvent::ContextMenu};
        return std::find(std::begin(kInput), std::end(kInput), event->type()) != std::end(kInput);
    }
};

}  // namespace

void WidgetsPlatform::pumpEventsWithoutInput()
{
    if (m_lastPump.isValid() && m_lastPump.elapsed() < kPumpIntervalMs)
        return;
    // The window's close is no input: it still ends the program from in here.
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropper);
    m_lastPump.start();
}

void WidgetsPlatform::setPointer(PointerKind kind)
{
    // The hover handlers set the pointer on every move; only a change reaches the window.
    if (kind == m_pointer)
        return;
    m_pointer = kind;
    applyCursor();
}

void WidgetsPlatform::applyCursor()
{
    if (!m_window)
        return;
    switch (m_pointer) {
        case PointerKind::Default:
            m_window->unsetCursor();
            break;
        case PointerKind::Busy:
            m_window->setCursor(Qt::WaitCursor);
            break;
        case PointerKind::Custom:
            if (m_customCursor)
                m_window->setCursor(*m_customCursor);
            else
                m_window->unsetCursor();
            break;
    }
}

bool WidgetsPlatform::loadCustomPointer(const QString& cursorFile)
{
    // Read as every file is: a FIFO or a device of that name is refused, not waited on.
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(cursorFile);
    } catch (const Error&) {
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    const QPoint spot = hotSpot(bytes, picture.size());
    setCustomCursor(QCursor(QPixmap::fromImage(picture), spot.x(), spot.y()));
    return true;
}

void WidgetsPlatform::endProgram()
{
    // Every setting is on disk already, and closing may come from inside a pumped loop
    // (a folder scan, a clipboard copy): leave at once rather than unwind into it. Only
    // text just copied needs a moment, on X11, to reach the clipboard manager.
    HandClipboardToManager();
    std::fflush(nullptr);
    std::_Exit(0);
}

bool WidgetsPlatform::knowsScreenPositions() const
{
    // Qt's Wayland plugins are "wayland", "wayland-egl" and the like.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace wl
