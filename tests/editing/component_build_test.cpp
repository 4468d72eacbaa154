// The editor component is our own build: Debian's QScintilla source with our
// patch, linked into the program. Its fast measuring of ASCII runs in a
// fixed-pitch font must place every character where Qt's own text layout
// puts it, or the caret, selections and clicks would drift on long lines.
#include "qscintilla_build.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {
TEST(ComponentBuild, TheProgramRunsOnItsPatchedStaticBuild)
{
    EXPECT_FALSE(zv::qscintillaPatch().isEmpty());
    const QString line = zv::qscintillaBuildDescription();
    EXPECT_TRUE(line.contains(zv::qscintillaPatch())) << qPrintable(line);
    EXPECT_TRUE(line.endsWith(QStringLiteral("statisch gebunden"))) << qPrintable(line);
}

// x of each character boundary as Qt lays the text out, from its start.
std::vector<double> qtLayoutPositions(const QString &text, const QFont &font, QPaintDevice *device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<double> x;
    for (int i = 0; i <= text.size(); ++i)
        x.push_back(line.cursorToX(i));
    return x;
}

struct FontCase
{
    const char *family;
    bool fixedPitch;
};

class MeasuredPositions : public ::testing::TestWithParam<FontCase>
{
};

// A line long enough to be measured in many pieces, with every printable
// ASCII character, then one with umlauts, which takes Qt's layout.
TEST_P(MeasuredPositions, EqualQtsOwnLayoutOnALongLine)
{
    QsciScintilla editor;
    editor.resize(400, 200);
    editor.setUtf8(true);
    QFont font(QString::fromLatin1(GetParam().family), 10);
    editor.setFont(font);
    editor.show();
    ASSERT_EQ(QFontInfo(font).fixedPitch(), GetParam().fixedPitch) << QFontInfo(font).family().toStdString();

    QString ascii;
    for (int round = 0; ascii.size() < 3000; ++round)
        for (int ch = 0x20; ch < 0x7f; ++ch)
            ascii += QChar(ch);
    for (const QString &text : {ascii, QStringLiteral("Grüße aus Köln; ") + ascii.left(500)}) {
        const QByteArray utf8 = text.toUtf8();
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, utf8.constData());
        const std::vector<double> expected = qtLayoutPositions(text, font, editor.viewport());
        const double x0 = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L);
        long byte = 0;
        for (int i = 0; i <= text.size(); ++i) {
            const double x = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, byte) - x0;
            // Scintilla answers in whole pixels.
            ASSERT_NEAR(x, expected[size_t(i)], 1.0) << "character " << i << " of " << text.left(20).toStdString();
            if (i < text.size())
                byte += text.mid(i, 1).toUtf8().size();
        }
    }
}

// Resident bytes of this process.
double residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// Room allocated for a big document before it is loaded used to be filled
// with zeros, text and styles alike: most of a second and all of it resident
// at 100 MB before a byte of text was in.
TEST(ComponentBuild, AllocatedRoomStaysUnwrittenUntilTextArrives)
{
    QsciScintilla editor;
    constexpr unsigned long room = 64ul << 20;
    const double before = residentBytes();
    editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, room);
    EXPECT_LT(residentBytes() - before, double(room) / 8);

    // What arrives afterwards is all there, unstyled.
    QByteArray text;
    for (int i = 0; text.size() < (1 << 20); ++i)
        text += "Zeile " + QByteArray::number(i) + " mit Text\n";
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    QByteArray back(text.size() + 1, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(back.size()), back.data());
    back.chop(1);
    EXPECT_EQ(back, text);
    for (long pos : {0L, long(text.size() / 2), long(text.size() - 1)})
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)), 0) << pos;
}

INSTANTIATE_TEST_SUITE_P(Fonts, MeasuredPositions,
                         ::testing::Values(FontCase{"DejaVu Sans Mono", true}, FontCase{"DejaVu Sans", false}));
} // namespace
