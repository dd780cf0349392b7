// SPDX-License-Identifier: MIT
#include "platform/widgets/WidgetsPlatform.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wl;

namespace {

class ClosableButton : public QPushButton {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QPushButton::closeEvent(event);
    }
};

}  // namespace

class TestEventPump : public QObject {
    Q_OBJECT
private slots:
    // A loop that offers a pump for every item handles the window's events about once a
    // frame: often enough that a timer still fires, never on every call.
    void pumpsOncePerInterval()
    {
        WidgetsPlatform platform;
        int fired = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] { ++fired; });
        ticker.start();

        QElapsedTimer clock;
        clock.start();
        qint64 calls = 0;
        // A busy machine may hand this loop few turns in 200 ms: it goes on until it has
        // made its calls and seen the timer twice, however long that takes.
        while (clock.elapsed() < 200 || calls <= 1000 || fired < 2) {
            platform.pumpEvents();
            ++calls;
        }
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(calls > 1000, qPrintable(QString::number(calls)));
        QVERIFY2(fired >= 2, qPrintable(QString::number(fired)));
        QVERIFY2(fired <= elapsed / WidgetsPlatform::kPumpIntervalMs + 2,
                 qPrintable(QStringLiteral("%1 pumps in %2 ms").arg(fired).arg(elapsed)));
    }

    // The pump of a loop that no handler may enter drops the clicks that come meanwhile
    // and handles everything else: a timer fires, a close reaches the window.
    void pumpWithoutInputDropsClicksOnly()
    {
        WidgetsPlatform platform;
        ClosableButton button;
        button.show();
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        const QPoint centre = button.rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                &button, new QMouseEvent(type, centre, centre, button.mapToGlobal(centre),
                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&button, new QCloseEvent);
        platform.pumpEventsWithoutInput();
        QCOMPARE(clicks, 0);
        QVERIFY(fired);
        QCOMPARE(button.closes, 1);
    }
};

QTEST_MAIN(TestEventPump)
#include "tst_event_pump.moc"
