// SPDX-License-Identifier: MIT
// The real program on X11: copies the text given in hex (none for "-"), prints the
// monotonic clock in nanoseconds, then closes its window, which ends the process.
#include "RealProgram.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    wl::test::RealProgram program(QString::fromLocal8Bit(argv[1]));
    wl::Form1& window = program.window;
    const QByteArray hex(argv[2]);
    if (hex != "-" &&
        !program.platform.setClipboardText(QString::fromUtf8(QByteArray::fromHex(hex))))
        return 4;
    QTimer::singleShot(100, &window, [&window] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("closing %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        window.close();
    });
    app.exec();
    return 3;  // the close did not end the program
}
