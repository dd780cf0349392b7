// SPDX-License-Identifier: MIT
// A second copy of the program, as far as the settings store goes: writes "1" under
// each of count keys named prefix0, prefix1, ... in the per-user store, one write a key.
#include "platform/Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    wl::Settings settings;
    bool failed = false;
    settings.setFailureReporter([&failed](const QString& description) {
        std::fprintf(stderr, "%s\n", qPrintable(description));
        failed = true;
    });
    for (int i = 0; i < count; ++i)
        settings.WriteSetting(prefix + QString::number(i), QStringLiteral("1"));
    return failed ? 1 : 0;
}
