#pragma once
// Contrast between a text colour and its background as the web's
// accessibility guidelines define it (relative luminance of sRGB), and the
// nearest colour of the same hue that reaches a given contrast.

#include <QColor>
#include <QList>

namespace zv {

// 0 for black to 1 for white.
double relativeLuminance(const QColor &color);
// From 1 (the same luminance) to 21 (black on white); symmetric.
double contrastRatio(const QColor &a, const QColor &b);

// The colour itself when it reaches `minimum` against every background;
// otherwise the same hue and saturation made lighter (on dark backgrounds)
// or darker (on light ones) until it does, white or black at the latest.
QColor readableOn(const QColor &color, const QList<QColor> &backgrounds, double minimum);

} // namespace zv
