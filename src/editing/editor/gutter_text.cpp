/*
 * Gives the gutter's text for one line, keeping no state.
 */
#include "gutter_text.h"

QString GutterText(int line, bool mod5)
{
    if (mod5 && line != 1 && line % 5 != 0)
        return QStringLiteral("\u2022");
    return QString::number(line);
}
