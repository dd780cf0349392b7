// SPDX-License-Identifier: MIT
// The real program on X11: copies the text given in hex (none for "-"), then closes its
// window, which ends the process. What the close did is traced on standard output: the
// test tells a close at once from a wait for the clipboard manager by the trace, not by
// the clock, which a busy machine stretches.
#include "RealProgram.h"
#include "platform/widgets/ClipboardHandover.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

void trace(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

}  // namespace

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
        trace("closing");
        // Both run only if the close hands control back to the event loop, which it does
        // only while it waits for a manager: "waited" at its first turn, "waited it out"
        // when the wait has lasted most of its bound (the program's own timer, started
        // after this one and coarse, cannot end the wait before it; an answer can).
        QTimer::singleShot(0, [] { trace("waited"); });
        QTimer::singleShot(wl::kClipboardHandoverMs * 9 / 10, Qt::PreciseTimer,
                           [] { trace("waited it out"); });
        window.close();
    });
    app.exec();
    return 3;  // the close did not end the program
}
