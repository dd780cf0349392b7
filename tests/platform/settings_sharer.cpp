// SPDX-License-Identifier: MIT
// One of two copies of the program that share the settings file: writes `count` times
// under its own keys and `count` times under a key both copies write, taking turns.
//
// Usage: settings_sharer FILE NAME COUNT
// Own keys: NAME-own0 .. NAME-own9, write i going to key i % 10 with the value "NAME i";
// the shared key: "Shared", with the value "NAME i". Every other write spells the key in
// capitals: the store matches keys without regard to case, so the spelling must not
// make a second entry. Exits 1 when a write failed or its values are still waiting.
#include "platform/Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    wl::Settings settings(QString::fromLocal8Bit(argv[1]));
    settings.setFailureReporter(
        [](const QString& description) { std::fprintf(stderr, "%s\n", qPrintable(description)); });
    for (int i = 0; i < count; ++i) {
        const QString value = name + ' ' + QString::number(i);
        QString own = name + QStringLiteral("-own") + QString::number(i % 10);
        QString shared = QStringLiteral("Shared");
        if (i % 2) {
            own = own.toUpper();
            shared = shared.toUpper();
        }
        settings.WriteSetting(own, value);
        settings.WriteSetting(shared, value);
    }
    // A write that found the other copy holding the lock past its wait left its values
    // waiting; they are written now, as the window writes them at its close.
    settings.WritePending(true);
    return settings.writeFailed() || settings.hasPending() ? 1 : 0;
}
