#include "zl_winpos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// Left and top are the outer frame's corner, as the window manager places
// it; width and height are the inside. The title bar is not measured before
// the window is shown, so room for it is kept when clamping.
constexpr int kTitleBarAllowance = 32;
constexpr int kBorderAllowance = 4;

TzvWindowPosition positionOf(const QWidget *form)
{
    if (form->isMaximized()) {
        const QRect r = form->normalGeometry();
        return {r.x(), r.y(), r.width(), r.height(), true};
    }
    return {form->x(), form->y(), form->width(), form->height(), false};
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
    const QRect rect = clampToScreens(QRect(stored.left, stored.top, qMax(stored.width, 1) + 2 * kBorderAllowance,
                                            qMax(stored.height, 1) + kTitleBarAllowance + kBorderAllowance),
                                      availableScreenAreas());
    // move() places the frame, title bar included, where setGeometry() would
    // put the inside and leave the title bar above the screen.
    form->resize(qMax(rect.width() - 2 * kBorderAllowance, 1),
                 qMax(rect.height() - kTitleBarAllowance - kBorderAllowance, 1));
    form->move(rect.topLeft());
    if (stored.maximized)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

void SaveWindowPosition(TzvIniFile &ini, const QWidget *form, const QString &section)
{
    ini.SaveWindowPosition(positionOf(form), section);
}
