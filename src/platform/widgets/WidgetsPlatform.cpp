#include "WidgetsPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace wl {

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
    const QString answer = QInputDialog::getText(m_window, applicationTitle(),
                                                 displayLineBreaks(prompt), QLineEdit::Normal,
                                                 defaultAnswer, &ok);
    return ok ? answer : QString();
}

QStringList WidgetsPlatform::openFilesDialog(const QString& title, const QStringList& filters)
{
    return QFileDialog::getOpenFileNames(m_window, title, QString(), filters.join(QStringLiteral(";;")));
}

QString WidgetsPlatform::saveFileDialog(const QString& title, const QStringList& filters)
{
    return QFileDialog::getSaveFileName(m_window, title, QString(), filters.join(QStringLiteral(";;")),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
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

void WidgetsPlatform::openFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WidgetsPlatform::pumpEvents()
{
    QCoreApplication::processEvents();
}

void WidgetsPlatform::setPointer(PointerKind kind)
{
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
    const QPixmap image(cursorFile);
    if (image.isNull())
        return false;
    setCustomCursor(QCursor(image, 0, 0));
    return true;
}

void WidgetsPlatform::endProgram()
{
    // Every setting is on disk already, and closing may come from inside a pumped loop
    // (a folder scan, a clipboard copy): leave at once rather than unwind into it.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace wl
