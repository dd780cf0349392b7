// SPDX-License-Identifier: MIT
#include "ClipboardHandover.h"

#include <QtGui/qtguiglobal.h>

#if defined(WORDLOOM_HAVE_XCB) && QT_CONFIG(xcb)

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace wl {

namespace {

// The atoms of the names, asked for in one round trip; XCB_ATOM_NONE where the server
// gave none.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection, const char* const (&names)[N])
{
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    return atoms;
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return owner;
}

// Ends the wait when the manager's answer to our request arrives. Qt reads the X
// events and answers the manager's own requests for the clipboard; this filter only
// watches for the one event addressed to our requestor window.
class AnswerFilter : public QAbstractNativeEventFilter {
public:
    AnswerFilter(xcb_window_t requestor, QEventLoop& loop) : m_requestor(requestor), m_loop(loop) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (notify->requestor != m_requestor)
            return false;
        m_loop.quit();
        return true;
    }

private:
    xcb_window_t m_requestor;
    QEventLoop& m_loop;
};

}  // namespace

void HandClipboardToManager()
{
    // A second close while the first one waits ends the program there and then.
    static bool handingOver = false;
    if (handingOver)
        return;
    handingOver = true;

    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!app || !app->connection() || !QGuiApplication::clipboard()->ownsClipboard())
        return;
    xcb_connection_t* connection = app->connection();
    const auto [manager, saveTargets, property] =
        internAtoms(connection, {"CLIPBOARD_MANAGER", "SAVE_TARGETS", "_WORDLOOM_CLIPBOARD_SAVED"});
    if (manager == XCB_ATOM_NONE || saveTargets == XCB_ATOM_NONE || property == XCB_ATOM_NONE ||
        selectionOwner(connection, manager) == XCB_WINDOW_NONE)
        return;

    // A window of our own to receive the answer, so Qt's windows see nothing unusual.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);

    QEventLoop loop;
    AnswerFilter filter(requestor, loop);
    QAbstractEventDispatcher::instance()->installNativeEventFilter(&filter);
    xcb_convert_selection(connection, requestor, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    // The manager now asks us for the clipboard's contents, which Qt serves from the
    // event loop; keys and clicks wait, the window is closing.
    QTimer::singleShot(kClipboardHandoverMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QAbstractEventDispatcher::instance()->removeNativeEventFilter(&filter);

    xcb_destroy_window(connection, requestor);
    xcb_flush(connection);
}

}  // namespace wl

#else

namespace wl {

void HandClipboardToManager() {}

}  // namespace wl

#endif
