#include "platform/ClipboardText.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>

namespace orlo {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8PlainText = QStringLiteral("text/plain;charset=utf-8");
const QString kUtf8String = QStringLiteral("UTF8_STRING");

bool carriedByLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

std::shared_future<QString> ready(QString text)
{
    std::promise<QString> made;
    made.set_value(std::move(text));
    return made.get_future().share();
}

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                                     &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Qt answers every request for STRING or TEXT from the plain text, even one a program makes
// without asking which forms are offered (xclip -t STRING does). For a text Latin-1 cannot carry,
// such a request is refused as the X11 conventions say (the reply names no property), so the
// program never receives a text with "?" in place of characters.
class Latin1RequestGuard : public QAbstractNativeEventFilter {
public:
    explicit Latin1RequestGuard(xcb_connection_t* connection)
        : m_connection(connection),
          m_clipboard(internedAtom(connection, "CLIPBOARD")),
          m_text(internedAtom(connection, "TEXT"))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->target != XCB_ATOM_STRING && request->target != m_text)
            return false;
        const auto* text = dynamic_cast<const ClipboardText*>(ownedData(request->selection));
        if (!text || text->fitsLatin1())
            return false;
        xcb_selection_notify_event_t refusal{};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = request->time;
        refusal.requestor = request->requestor;
        refusal.selection = request->selection;
        refusal.target = request->target;
        refusal.property = XCB_ATOM_NONE;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refusal));
        xcb_flush(m_connection);
        return true;
    }

private:
    const QMimeData* ownedData(xcb_atom_t selection) const
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (selection == m_clipboard && clipboard->ownsClipboard())
            return clipboard->mimeData(QClipboard::Clipboard);
        if (selection == XCB_ATOM_PRIMARY && clipboard->ownsSelection())
            return clipboard->mimeData(QClipboard::Selection);
        return nullptr;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_text;
};

// Put in place for each application of an X11 session, on the first text made for its clipboard.
void guardLatin1Requests()
{
    static QCoreApplication* guardedApp = nullptr;
    static std::unique_ptr<Latin1RequestGuard> guard;
    // A program without a GUI (a plain QCoreApplication) has no X11 connection to guard.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || guardedApp == app)
        return;
    guardedApp = app;
    guard.reset();
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    guard = std::make_unique<Latin1RequestGuard>(x11->connection());
    app->installNativeEventFilter(guard.get());
}

}  // namespace

ClipboardText::ClipboardText(QString text) : m_text(ready(std::move(text))), m_made(true)
{
    guardLatin1Requests();
}

ClipboardText::ClipboardText(std::shared_future<QString> text) : m_text(std::move(text))
{
    guardLatin1Requests();
}

bool ClipboardText::fitsLatin1() const
{
    // A text still to be made is not made to answer what is offered (a clipboard manager asks that
    // of every copy): it is offered in the UTF-8 forms, which carry any text.
    return m_made && carriedByLatin1(m_text.get());
}

QStringList ClipboardText::formats() const
{
    QStringList list = fitsLatin1() ? QStringList{kPlainText} : QStringList{kUtf8String, kUtf8PlainText};
    list += QMimeData::formats();
    return list;
}

bool ClipboardText::isTextFormat(const QString& type) const
{
    return type == kPlainText || type == kUtf8PlainText || type == kUtf8String;
}

// Plain text is always there for this program's own pastes (QMimeData::hasText), whatever the
// X11 offer lists.
bool ClipboardText::hasFormat(const QString& type) const
{
    return isTextFormat(type) || QMimeData::hasFormat(type);
}

QVariant ClipboardText::retrieveData(const QString& type, QMetaType preferredType) const
{
    if (!isTextFormat(type))
        return QMimeData::retrieveData(type, preferredType);
    if (preferredType.id() == QMetaType::QByteArray)
        return m_text.get().toUtf8();
    return m_text.get();
}

}  // namespace orlo
