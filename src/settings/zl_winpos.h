#pragma once
// Window positions between a widget and the settings file.
//
// A stored position is clamped to the screens that exist, so a window saved
// on a monitor that is gone opens where the user can reach it.

#include "zl_ini.h"

#include <QRect>

class QWidget;

// Reads Left/Top/Width/Height/Maximized of `section` (each defaulting to the
// widget's current value) and applies them to the widget.
void LoadWindowPosition(const TzvIniFile &ini, QWidget *form, const QString &section = QStringLiteral("Window"));
// Writes the widget's normal (not maximised) geometry and its maximised state.
void SaveWindowPosition(TzvIniFile &ini, const QWidget *form, const QString &section = QStringLiteral("Window"));

// The rectangle moved (and if need be shrunk) into the available area that
// holds most of it; `available` lists the screens' available areas.
QRect clampToScreens(const QRect &rect, const QList<QRect> &available);
