#include "X11Hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>

namespace corvidel::x11 {

namespace {

// WM_HINTS as ICCCM lays it out: nine 32-bit fields.
constexpr quint32 StateHint = 1u << 1;
constexpr quint32 UrgencyHint = 1u << 8;
constexpr quint32 NormalState = 1;
constexpr quint32 IconicState = 3;
constexpr int FlagsField = 0;
constexpr int StateField = 2;
using Hints = std::array<quint32, 9>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

Hints readHints(xcb_connection_t *c, xcb_window_t w)
{
    Hints hints{};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr),
        &std::free);
    if (reply && reply->format == 32) {
        const int n = std::min<int>(xcb_get_property_value_length(reply.get()) / 4, int(hints.size()));
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), std::size_t(n) * 4);
    }
    return hints;
}

template<typename Change>
bool changeHints(QWidget *window, Change change)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    const auto w = xcb_window_t(window->window()->winId());
    Hints hints = readHints(c, w);
    change(hints);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints.data());
    xcb_flush(c);
    return true;
}

} // namespace

int wmState(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
        return 0;
    static constexpr char name[] = "WM_STATE";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return 0;
    const auto w = xcb_window_t(window->window()->winId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom->atom, atom->atom, 0, 2), nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return int(*static_cast<const quint32 *>(xcb_get_property_value(reply.get())));
}

bool mapIconic(QWidget *window)
{
    return changeHints(window, [](Hints &h) {
        h[FlagsField] |= StateHint;
        h[StateField] = IconicState;
    });
}

bool mapNormal(QWidget *window)
{
    return changeHints(window, [](Hints &h) {
        h[FlagsField] |= StateHint;
        h[StateField] = NormalState;
    });
}

namespace {

xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of the root window or another, up to 4096 32-bit values.
QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 4096), nullptr), &std::free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_NONE);
}

} // namespace

QByteArray windowManagerName()
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    const QByteArray check =
        property(c, rootWindow(c), atomNamed(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < 4)
        return {};
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.constData(), 4);
    return property(c, wm, atomNamed(c, "_NET_WM_NAME"), atomNamed(c, "UTF8_STRING"));
}

bool windowManagerSupports(const char *name)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_atom_t wanted = atomNamed(c, name);
    const QByteArray list = property(c, rootWindow(c), atomNamed(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    for (qsizetype i = 0; i + 4 <= list.size(); i += 4) {
        xcb_atom_t a = 0;
        std::memcpy(&a, list.constData() + i, 4);
        if (a == wanted && wanted != XCB_ATOM_NONE)
            return true;
    }
    return false;
}

void setUrgent(QWidget *window, bool urgent)
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    changeHints(window, [urgent](Hints &h) {
        if (urgent)
            h[FlagsField] |= UrgencyHint;
        else
            h[FlagsField] &= ~UrgencyHint;
    });
}

} // namespace corvidel::x11
