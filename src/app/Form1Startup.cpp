// SPDX-License-Identifier: MIT
// Start-up, the three options and the end of the program.
#include "Form1.h"

#include "ListViewWidget.h"
#include "generate/CountText.h"
#include "platform/BuildSettings.h"
#include "platform/Error.h"
#include "platform/FileTests.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "platform/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Steps.h"
#include "sources/Samples.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace wl {

namespace {

// The stored "Double Space Result" read as a truth value: a number is true unless it is
// zero, the words True and False are themselves; anything else (the empty text too) is
// no truth value, and start-up reports it.
bool TruthValue(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!IsNumeric(text))
        throw Error(QStringLiteral("Type mismatch"));
    return NumericPrefix(text) != 0.0;
}

// The skin: a Qt style sheet beside the program. The surfaces that are white as designed
// take the window's own button colour first (its texts are made for it), so a sheet that styles
// only the buttons still gives one even look. Without the file nothing changes.
void ApplySkin(QWidget& window, const QString& skin)
{
    if (!QFileInfo(skin).isFile())
        return;
    const QColor face = window.palette().color(QPalette::Button);
    auto paint = [&face](QWidget* surface) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, face);
        surface->setPalette(palette);
    };
    paint(&window);
    for (QWidget* surface : window.findChildren<QWidget*>())
        if (qobject_cast<QGroupBox*>(surface) || qobject_cast<QRadioButton*>(surface) ||
            qobject_cast<QCheckBox*>(surface) || qobject_cast<QLabel*>(surface))
            paint(surface);
    window.setStyleSheet(QString::fromUtf8(ReadRegularFile(skin)));
}

}  // namespace

QString Form1::programFolder() const
{
    return m_programFolder.isEmpty() ? ProgramFolder() : m_programFolder;
}

void Form1::Form_Load()
{
    // A write that fails (read-only folder, full disk) is told once a run, in a box with
    // the application title; the window keeps working with what it holds.
    // A write that found another program holding the settings file keeps its values
    // waiting instead; they are saved once the file is free, and the box says so.
    m_settings.setFailureReporter([window = QPointer<Form1>(this)](const QString& description) {
        if (!window)
            return;
        window->m_platform.messageBox(
            (window->m_settings.hasPending()
                 ? tr("Your settings cannot be saved:\r\n%1\r\n\r\nAnother program holds the "
                      "settings file. Wordloom saves your changes as soon as it lets go.")
                 : tr("Your settings cannot be saved:\r\n%1\r\n\r\nWordloom goes on working "
                      "with what the window shows, but changes made from now on are not kept "
                      "after it closes."))
                .arg(description),
            Buttons::Ok, Icon::None);
    });
    // Values waiting for the lock are tried again now and then without waiting, so they
    // reach the file when the other program lets go, typed on or not.
    m_settingsRetry = new QTimer(this);
    m_settingsRetry->setSingleShot(true);
    m_settingsRetry->setInterval(kSettingsRetryMs);
    connect(m_settingsRetry, &QTimer::timeout, this, [this] {
        m_settings.WritePending(false);
        if (m_settings.hasPending())
            m_settingsRetry->start();
    });
    m_settings.setPendingHandler([window = QPointer<Form1>(this)] {
        if (window && !window->m_settingsRetry->isActive())
            window->m_settingsRetry->start();
    });

    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.Form_Load "));
    const QString folder = programFolder() + QDir::separator();

    steps.run(100, [&] {
        ApplySkin(*this,
                  folder + QStringLiteral("x") + QDir::separator() + QStringLiteral("o.cjs"));
    });
    steps.run(102, [&] { Text1->clear(); });
    steps.run(104, [&] { setWindowTitle(QLatin1String(kProductName)); });
    steps.run(106, [&] {
        // Beside the program: several sizes in one file, so the title bar and the task bar
        // each get a sharp one. An installed copy finds it in the desktop's icon theme,
        // under the application id its icons are installed by.
        const QString icon = folder + QStringLiteral("wordloom.ico");
        setWindowIcon(QFileInfo::exists(icon) ? QIcon(icon)
                                              : QIcon::fromTheme(QLatin1String(kApplicationId)));
    });
    steps.run(108, [&] {
        m_platform.setApplicationTitle(ApplicationTitle(QLatin1String(kProductName)));
    });
    steps.run(110, [&] {
        const QString cursor = folder + QStringLiteral("HAND-M.CUR");
        if (FileExists(cursor) && !m_platform.loadCustomPointer(cursor))
            throw Error(QStringLiteral("Invalid picture: ") + cursor);
    });
    steps.run(112, [&] {
        if (m_settings.ReadSetting(kSnapshotKey, QString()).isEmpty())
            RecordSamples(m_platform, m_settings, programFolder());
    });
    steps.run(114, [&] { ListView1->setColumnWidth(0, TwipsToPixels(6500)); });
    steps.run(116, [&] { ListView2->setColumnWidth(0, TwipsToPixels(7000)); });

    // Restoring an option works as the user's own change would: the control's handler
    // runs and writes the value back, but only when the control really changes.
    steps.run(118, [&] {
        const bool ticked =
            TruthValue(m_settings.ReadSetting(kDoubleSpaceKey, QStringLiteral("0")));
        if (Check1->isChecked() != ticked) {
            Check1->setChecked(ticked);
            Check1_Click();
        }
    });
    steps.run(120, [&] {
        const double option =
            NumericPrefix(m_settings.ReadSetting(kOptionKey, QStringLiteral("1")));
        if (option == 1.0 && !Option1->isChecked()) {
            Option1->setChecked(true);
            Option1_Click();
        } else if (option == 2.0 && !Option2->isChecked()) {
            Option2->setChecked(true);
            Option2_Click();
        }
    });
    steps.run(122, [&] { restoreCount(); });
}

void Form1::Option1_Click()
{
    m_settings.WriteSetting(kOptionKey, QStringLiteral("1"));
}

void Form1::Option2_Click()
{
    m_settings.WriteSetting(kOptionKey, QStringLiteral("2"));
}

void Form1::Check1_Click()
{
    m_settings.WriteSetting(kDoubleSpaceKey,
                            Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing ends the program at once, also from inside a pumped loop (a folder scan, a
    // clipboard copy): every setting is on disk already, but for values that wait for
    // another program to let go of the settings file; they get one last short wait.
    m_settings.WritePending(true);
    event->accept();
    m_platform.endProgram();
}

}  // namespace wl
