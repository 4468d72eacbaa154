#include "zl_winpos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
TzvWindowPosition positionOf(const QWidget *form)
{
    const QRect r = form->isMaximized() ? form->normalGeometry() : form->geometry();
    return {r.x(), r.y(), r.width(), r.height(), form->isMaximized()};
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
} // namespace

QRect clampToScreens(const QRect &rect, const QList<QRect> &available)
{
    if (available.isEmpty())
        return rect;
    QRect best = available.front();
    qint64 bestOverlap = -1;
    for (const QRect &area : available) {
        const QRect overlap = area.intersected(rect);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = area;
        }
    }
    QRect result(rect.topLeft(), rect.size().boundedTo(best.size()));
    if (result.right() > best.right())
        result.moveRight(best.right());
    if (result.bottom() > best.bottom())
        result.moveBottom(best.bottom());
    if (result.left() < best.left())
        result.moveLeft(best.left());
    if (result.top() < best.top())
        result.moveTop(best.top());
    return result;
}

void LoadWindowPosition(const TzvIniFile &ini, QWidget *form, const QString &section)
{
    const TzvWindowPosition stored = ini.LoadWindowPosition(positionOf(form), section);
    const QRect rect = clampToScreens(QRect(stored.left, stored.top, qMax(stored.width, 1), qMax(stored.height, 1)),
                                      availableScreenAreas());
    form->setGeometry(rect);
    if (stored.maximized)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

void SaveWindowPosition(TzvIniFile &ini, const QWidget *form, const QString &section)
{
    ini.SaveWindowPosition(positionOf(form), section);
}
