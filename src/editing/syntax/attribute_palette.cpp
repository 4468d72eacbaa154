/*
 * Looks a storage name up in a fixed table of colour, bold and italic, with plain black for names
 * the table lacks.
 */
#include "attribute_palette.h"

#include <QHash>

AttributeLook defaultAttributeLook(const QString &storageName)
{
    // Built on the first call and kept for later ones. The two flags are bold, then italic:
    // Comment has false, true and so is green italic, while Reserved Word has true, false and is
    // navy bold.
    static const QHash<QString, AttributeLook> looks = {
        {QStringLiteral("Comment"), {QColor(0x00, 0x80, 0x00), false, true}},
        {QStringLiteral("Reserved Word"), {QColor(0x00, 0x00, 0x80), true, false}},
        {QStringLiteral("String"), {QColor(0xA3, 0x15, 0x15), false, false}},
        {QStringLiteral("Character"), {QColor(0xA3, 0x15, 0x15), false, false}},
        {QStringLiteral("Number"), {QColor(0x00, 0x00, 0xFF), false, false}},
        {QStringLiteral("Preprocessor"), {QColor(0x80, 0x80, 0x00), false, false}},
        {QStringLiteral("Directive"), {QColor(0x80, 0x80, 0x00), false, false}},
        {QStringLiteral("Symbol"), {QColor(0x80, 0x00, 0x00), false, false}},
        {QStringLiteral("Function"), {QColor(0x00, 0x60, 0x80), false, false}},
        {QStringLiteral("Data Type"), {QColor(0x00, 0x60, 0x80), true, false}},
        {QStringLiteral("Register"), {QColor(0x80, 0x00, 0x80), false, false}},
        {QStringLiteral("Variable"), {QColor(0x80, 0x00, 0x80), false, false}},
        {QStringLiteral("Label"), {QColor(0x80, 0x40, 0x00), false, false}},
        {QStringLiteral("Section"), {QColor(0x00, 0x00, 0x80), true, false}},
        {QStringLiteral("Key"), {QColor(0x00, 0x00, 0x80), false, false}},
        {QStringLiteral("Illegal Char"), {QColor(0xFF, 0x00, 0x00), false, false}},
    };
    // Identifier, Space and Macro have no entry, so they come out black; the match is exact, case
    // included.
    return looks.value(storageName, AttributeLook{QColor(0, 0, 0), false, false});
}
