/*
 * Asks the desktop's settings portal over the session bus for the preferred colour scheme and maps
 * the number it sends to an enum. readDesktopColorScheme tries ReadOne and then Read through
 * call(), which blocks for the reply and hands its first argument to unwrapNumber. A missing bus,
 * an error reply or a value that is not a number ends as nullopt, which differs from NoPreference,
 * an answer the portal did give.
 */
#include "desktop_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace zv {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The answer is a variant, and the older Read wraps it in one more.
std::optional<unsigned> unwrapNumber(QVariant value)
{
    // Each pass peels off one QDBusVariant: two passes turn Read's variant in a variant into the
    // plain number. The limit of three ends the loop on deeper nesting, where toUInt then fails.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned number = value.toUInt(&ok);
    return ok ? std::optional<unsigned>(number) : std::nullopt;
}

std::optional<unsigned> call(const QDBusConnection &bus, const QString &method, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message << kNamespace << kKey;
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    // An error or a timeout arrives as a message of another type than ReplyMessage; constFirst
    // below needs a list that is not empty.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrapNumber(reply.arguments().constFirst());
}
} // namespace

DesktopColorScheme desktopColorSchemeFromPortal(unsigned value)
{
    switch (value) {
    case 1: return DesktopColorScheme::Dark;
    case 2: return DesktopColorScheme::Light;
    default: return DesktopColorScheme::NoPreference;
    }
}

std::optional<DesktopColorScheme> readDesktopColorScheme(int timeoutMs)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    std::optional<unsigned> value = call(bus, QStringLiteral("ReadOne"), timeoutMs);
    if (!value)
        value = call(bus, QStringLiteral("Read"), timeoutMs);
    if (!value)
        return std::nullopt;
    return desktopColorSchemeFromPortal(*value);
}

} // namespace zv
