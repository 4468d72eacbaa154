/*
 * Measures the contrast between colours and shifts a colour's lightness until it is readable.
 * readableOn judges a candidate by its weakest contrast over all backgrounds, while the darkest
 * background alone decides the direction.
 */
#include "color_contrast.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Undoes the sRGB gamma curve for a channel from 0 to 1; 0.5 becomes about 0.214.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double worstContrast(const QColor &color, const QList<QColor> &backgrounds)
{
    // The highest possible ratio, (1 + 0.05) / (0 + 0.05).
    double worst = 21.0;
    for (const QColor &background : backgrounds)
        worst = std::min(worst, contrastRatio(color, background));
    return worst;
}
} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &color, const QList<QColor> &backgrounds, double minimum)
{
    if (backgrounds.isEmpty() || worstContrast(color, backgrounds) >= minimum)
        return color;
    double darkest = 1.0;
    for (const QColor &background : backgrounds)
        darkest = std::min(darkest, relativeLuminance(background));
    // White and black contrast equally with a luminance of about 0.179; below that, white has more
    // to offer.
    const bool lighten = darkest < 0.18;
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    // Lightness is monotonic in luminance for a fixed hue and saturation, so
    // the first step that reaches the contrast is the nearest such colour.
    for (int step = 1; step <= 100; ++step) {
        const float lightness = lighten ? std::min(1.0f, hsl.lightnessF() + step * 0.01f)
                                        : std::max(0.0f, hsl.lightnessF() - step * 0.01f);
        const QColor candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
        if (worstContrast(candidate, backgrounds) >= minimum)
            return candidate;
    }
    // Reached when no step met the minimum; the result can then still fall short of it.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace zv
