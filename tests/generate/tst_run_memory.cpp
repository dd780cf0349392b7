// SPDX-License-Identifier: MIT
#include "generate/RunMemory.h"

#include <QTest>

using namespace wl;

// The window's rule for how much memory a run's rows may take, and its refusal.
class TestRunMemory : public QObject {
    Q_OBJECT

private slots:
    void limitComesFromTheSettingOrAQuarterOfFreeMemory_data()
    {
        QTest::addColumn<qint64>("setting");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<double>("limit");
        QTest::newRow("a quarter of free memory") << qint64(-1) << qint64(4000) << 1000.0;
        QTest::newRow("the setting wins over free memory") << qint64(10) << qint64(4000) << 10.0;
        QTest::newRow("a setting of nothing refuses all") << qint64(0) << qint64(4000) << 0.0;
        QTest::newRow("nothing free is the tightest limit") << qint64(-1) << qint64(0) << 0.0;
        QTest::newRow("a machine that tells nothing") << qint64(-1) << qint64(-1) << -1.0;
    }
    void limitComesFromTheSettingOrAQuarterOfFreeMemory()
    {
        QFETCH(qint64, setting);
        QFETCH(qint64, available);
        QFETCH(double, limit);
        QCOMPARE(RowsMemoryLimit(setting, available), limit);
    }

    void onlyRowsBeyondTheLimitAreRefused()
    {
        QVERIFY(RowsFitMemory(900, 900));
        QVERIFY(RowsFitMemory(1e30, -1));
        QVERIFY(!RowsFitMemory(901, 900));
        QVERIFY(!RowsFitMemory(1, 0));
        QCOMPARE(MemorySizeText(901), QStringLiteral("901 bytes"));
        // Rows beyond what a size can count are named at the largest one.
        QCOMPARE(MemorySizeText(1e30), QStringLiteral("7.8 EB"));
    }
};

QTEST_GUILESS_MAIN(TestRunMemory)
#include "tst_run_memory.moc"
