// SPDX-License-Identifier: MIT
// The open dialog of "Add Text Files" on Qt's own widgets: names typed into its name
// field come back, whatever folder the program was started from.
#include "platform/widgets/WidgetsPlatform.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wl;
using wl::test::writeFile;

class TestOpenDialog : public QObject {
    Q_OBJECT
private slots:
    void typedQuotedNamesAllComeBack_data()
    {
        QTest::addColumn<bool>("startedThere");
        QTest::newRow("started from another folder") << false;
        QTest::newRow("started from the files' folder") << true;
    }
    void typedQuotedNamesAllComeBack()
    {
        QFETCH(bool, startedThere);
        QTemporaryDir words;
        QTemporaryDir elsewhere;
        QStringList names;
        QString typed;
        for (const char* name : {"sA.txt", "sB.txt", "sC.txt"}) {
            names << writeFile(words.path(), name, "word\n");
            typed += QStringLiteral("\"%1\" ").arg(names.last());
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedThere ? words.path() : elsewhere.path()));

        QWidget window;
        window.show();
        WidgetsPlatform platform;
        platform.setWindow(&window);
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name =
                dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name) {
                seen = QStringLiteral("no open dialog");
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            // The keys reach the field while it has not the keyboard focus, as while the
            // completer's list of names holds it: the dialog then writes the bare name of
            // a completed path into the field, and keeps the folders on the way selected.
            QTest::keyClicks(name, typed.trimmed());
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) {
                seen = QStringLiteral("still open, in ") + dialog->directory().path();
                dialog->reject();
            }
        });
        const QStringList picked = platform.openFilesDialog(QStringLiteral("Add File(s)"),
                                                            {QStringLiteral("All Files (*.*)")});
        QDir::setCurrent(before);
        QCOMPARE(seen, QString());
        QCOMPARE(picked, names);
    }
};

QTEST_MAIN(TestOpenDialog)
#include "tst_open_dialog.moc"
