// SPDX-License-Identifier: MIT
// Two copies of the program writing the settings at the same time. Each writes its own
// keys and one key they share; afterwards the file parses, each own key holds the last
// value its copy wrote, and the shared key holds the last value of one copy or the other.
// 200 writes of each kind by default; WORDLOOM_SHARED_WRITES=1000 gives the long form.
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace wl;

class TestSettingsSharing : public QObject {
    Q_OBJECT
private slots:
    void twoCopiesWriteAtOnce()
    {
        const int count = qEnvironmentVariableIsSet("WORDLOOM_SHARED_WRITES")
                              ? qEnvironmentVariableIntValue("WORDLOOM_SHARED_WRITES")
                              : 200;
        QVERIFY(count >= 10);
        QTemporaryDir home;
        const QString file = home.filePath("Calderwick/settings.ini");
        // Something of the user's own that neither copy writes must stay.
        Settings store(file);
        store.WriteSetting("Extension", "txt");

        const QString sharer = QCoreApplication::applicationDirPath() + "/settings_sharer";
        QProcess a, b;
        for (auto [process, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(sharer, {file, name, QString::number(count)});
        }
        for (QProcess* process : {&a, &b}) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        // The file parses, and holds each key once: 2 x 10 own keys, the shared one and
        // the user's.
        QSettings parsed(file, QSettings::IniFormat);
        QCOMPARE(parsed.status(), QSettings::NoError);
        QCOMPARE(parsed.allKeys().size(), 22);

        QStringList wrong;
        for (const char* name : {"a", "b"}) {
            for (int k = 0; k < 10; ++k) {
                const QString key = QString(name) + "-own" + QString::number(k);
                // The last write to key k is the highest i below count with i % 10 == k.
                const int last = (count - 1) - ((count - 1 - k) % 10);
                const QString expected = QString(name) + ' ' + QString::number(last);
                const QString value = store.ReadSetting(key, "(missing)");
                if (value != expected)
                    wrong << key + "=" + value + " (not " + expected + ")";
                if (parsed.value(key.toUpper(), parsed.value(key)).toString() != expected)
                    wrong << key + " as QSettings reads it";
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
        const QString lastA = "a " + QString::number(count - 1);
        const QString lastB = "b " + QString::number(count - 1);
        const QString shared = store.ReadSetting("shared", "(missing)");
        QVERIFY2(shared == lastA || shared == lastB, qPrintable(shared));
        QCOMPARE(store.ReadSetting("EXTENSION", "(missing)"), QStringLiteral("txt"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsSharing)
#include "tst_settings_sharing.moc"
