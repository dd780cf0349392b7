// SPDX-License-Identifier: MIT
// Closing the window on X11 hands the text just copied to the desktop's clipboard
// manager, played here by a stand-in on its own X connection. Needs an X server (the
// test runs under xvfb-run when it is installed) and skips itself without one.
#include "platform/widgets/ClipboardHandover.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

using namespace wl;

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A clipboard manager as the freedesktop convention has it: owns CLIPBOARD_MANAGER;
// asked for SAVE_TARGETS, it converts CLIPBOARD to UTF8_STRING, keeps the text and
// then answers the request. A silent one takes the request and never answers.
class ManagerStandIn {
public:
    explicit ManagerStandIn(bool answers) : m_answers(answers)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_manager = internAtom(m_connection, "CLIPBOARD_MANAGER");
        m_saveTargets = internAtom(m_connection, "SAVE_TARGETS");
        m_clipboard = internAtom(m_connection, "CLIPBOARD");
        m_utf8 = internAtom(m_connection, "UTF8_STRING");
        m_property = internAtom(m_connection, "STAND_IN_SAVED");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        // The stand-in of the case before may still be leaving: try for a while.
        for (int attempt = 0; attempt < 100 && !m_ready; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            xcb_set_selection_owner(m_connection, m_window, m_manager, XCB_CURRENT_TIME);
            m_ready = owner() == m_window;
        }
        if (m_ready)
            m_thread = std::thread([this] { serve(); });
    }
    ~ManagerStandIn()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ready) {  // gone before the next case starts
            xcb_set_selection_owner(m_connection, XCB_WINDOW_NONE, m_manager, XCB_CURRENT_TIME);
            owner();
        }
        xcb_disconnect(m_connection);
    }
    ManagerStandIn(const ManagerStandIn&) = delete;
    ManagerStandIn& operator=(const ManagerStandIn&) = delete;

    bool ready() const { return m_ready; }
    int saveRequests() const { return m_saveRequests; }
    std::optional<QByteArray> saved() const
    {
        QMutexLocker lock(&m_mutex);
        return m_saved;
    }

private:
    xcb_window_t owner()
    {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_manager), nullptr);
        const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return window;
    }

    void serve()
    {
        std::optional<xcb_selection_request_event_t> pending;
        while (!m_stop && !xcb_connection_has_error(m_connection)) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const int type = event->response_type & 0x7F;
            if (type == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                if (request->selection == m_manager && request->target == m_saveTargets) {
                    ++m_saveRequests;
                    if (m_answers) {
                        pending = *request;
                        xcb_convert_selection(m_connection, m_window, m_clipboard, m_utf8,
                                              m_property, request->time);
                        xcb_flush(m_connection);
                    }
                }
            } else if (type == XCB_SELECTION_NOTIFY && pending) {
                const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                if (notify->property != XCB_ATOM_NONE)
                    keep();
                answer(*pending);
                pending.reset();
            }
            std::free(event);
        }
    }

    void keep()
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, m_property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                   nullptr);
        if (reply && reply->type == m_utf8) {
            QMutexLocker lock(&m_mutex);
            m_saved = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
        }
        std::free(reply);
    }

    void answer(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(m_connection);
    }

    const bool m_answers;
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_manager = XCB_ATOM_NONE, m_saveTargets = XCB_ATOM_NONE,
               m_clipboard = XCB_ATOM_NONE, m_utf8 = XCB_ATOM_NONE, m_property = XCB_ATOM_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    bool m_ready = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_saveRequests{0};
    mutable QMutex m_mutex;
    std::optional<QByteArray> m_saved;
    std::thread m_thread;
};

}  // namespace

class TestClipboardHandover : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (run under xvfb-run)");
        // Held for the whole run: an X server resets when its last client leaves (Xvfb
        // as xvfb-run starts it does), and would refuse the next case's connections.
        m_keepServer = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_keepServer))
            QSKIP("the X server in DISPLAY cannot be reached");
    }
    void cleanupTestCase()
    {
        if (m_keepServer)
            xcb_disconnect(m_keepServer);
    }

    // The program copies (or not), then its window is closed; the manager (if one runs)
    // must hold exactly the copied text. The close waits only for a manager that was
    // asked, until it answers, and no longer than its bound when it never does: the
    // helper's trace says whether and how long the program waited.
    void closeHandsTheClipboardOver_data()
    {
        QTest::addColumn<QString>("manager");  // none, answers, silent
        QTest::addColumn<QString>("copied");   // a null text: nothing copied
        QTest::addColumn<int>("saveRequests");
        QTest::addColumn<QStringList>("trace");
        const QString text = QString::fromUtf8("Long ago the baker\r\ncafé ✓ 𝄞\r\n\r\n");
        const QStringList atOnce{"closing"};
        QTest::newRow("manager keeps the text")
            << "answers" << text << 1 << QStringList{"closing", "waited"};
        QTest::newRow("no manager: close at once") << "none" << text << 0 << atOnce;
        QTest::newRow("nothing copied: close at once") << "answers" << QString() << 0 << atOnce;
        QTest::newRow("manager never answers: the wait is bounded")
            << "silent" << text << 1 << QStringList{"closing", "waited", "waited it out"};
    }
    void closeHandsTheClipboardOver()
    {
        QFETCH(QString, manager);
        QFETCH(QString, copied);
        QFETCH(int, saveRequests);
        QFETCH(QStringList, trace);
        std::optional<ManagerStandIn> standIn;
        if (manager != "none") {
            standIn.emplace(manager == "answers");
            QVERIFY(standIn->ready());
        }

        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationDirPath() + "/clipboard_close",
                      {dir.filePath("settings.ini"),
                       copied.isNull() ? QString("-") : QString(copied.toUtf8().toHex())});
        // Ended by itself, also when the manager never answers.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(
            QString::fromLatin1(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            trace);

        if (standIn) {
            QCOMPARE(standIn->saveRequests(), saveRequests);
            if (manager == "answers" && !copied.isNull())
                QCOMPARE(standIn->saved(), std::optional(copied.toUtf8()));
        }
    }

private:
    xcb_connection_t* m_keepServer = nullptr;
};

QTEST_GUILESS_MAIN(TestClipboardHandover)
#include "tst_clipboard_handover.moc"
