#pragma once
// A colour as stored in settings and colour files: a signed 32-bit number.
//
// Invariants:
// - An RGB colour is 0x00BBGGRR; a system colour is 0xFF000000 plus a
//   Windows system colour index and follows the current palette; clNone
//   (0x1FFFFFFF) and clDefault (0x20000000) mean "no colour" and "the
//   control's own colour".
// - number() returns exactly the number the colour was made from: a value
//   read from a file is written back unchanged unless it was edited.

#include <QColor>
#include <QPalette>

namespace zv {

class DelphiColor
{
public:
    static constexpr qint32 clNone = 0x1FFFFFFF;
    static constexpr qint32 clDefault = 0x20000000;
    static constexpr qint32 clWindow = qint32(0xFF000005);
    static constexpr qint32 clWindowText = qint32(0xFF000008);

    constexpr DelphiColor() = default;
    constexpr explicit DelphiColor(qint32 number) : m_number(number) {}

    // The RGB colour of an opaque QColor; an invalid QColor gives clNone.
    static DelphiColor fromQColor(const QColor &color);

    constexpr qint32 number() const { return m_number; }
    constexpr bool isNone() const { return m_number == clNone; }
    constexpr bool isDefault() const { return m_number == clDefault; }
    constexpr bool isSystem() const { return (quint32(m_number) & 0xFF000000u) == 0xFF000000u; }
    constexpr int systemIndex() const { return isSystem() ? int(m_number & 0xFF) : -1; }
    constexpr bool isRgb() const { return (quint32(m_number) & 0xFF000000u) == 0; }

    // The colour to paint with: system colours through the palette given
    // (the application's when omitted); clNone, clDefault and unknown numbers
    // give an invalid QColor so that the caller keeps its own colour.
    QColor toQColor() const;
    QColor toQColor(const QPalette &palette) const;

    friend constexpr bool operator==(DelphiColor a, DelphiColor b) { return a.m_number == b.m_number; }

private:
    qint32 m_number = clNone;
};

// The palette entry that stands for a Windows system colour index, or false
// when the index has none.
bool systemColorRole(int index, QPalette::ColorGroup *group, QPalette::ColorRole *role);

} // namespace zv
