/*
 * Prints an editor's text through QScintilla, with its own margins and page number. Each print
 * puts the editor into its print look for the duration, and QScintilla calls back formatPage for
 * the pages it lays out. formatPage sets the text area, draws the footer and records the highest
 * page number in m_lastPage, from which pageCount takes its result. Text that is in no visible
 * editor is printed through a hidden copy.
 */
#include "zp_print.h"

#include "zp_class.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <climits>

namespace zv {
namespace {

// Adding 0.5 before the cut rounds to the nearest pixel: 15 mm at 600 dpi is 354.33, giving 354.
int mmToPixels(double mm, int resolution)
{
    return int(mm * resolution / 25.4 + 0.5);
}

// The editor's screen look comes back however printing ends.
class PrintLook
{
public:
    explicit PrintLook(TZevrinSynEdit &editor) : m_editor(editor)
    {
        m_editor.setPrintLook(true, TZevrinPrinter::kTabWidth);
        // Style the whole text up front; pages far from the visible part would otherwise print
        // without their highlighting.
        m_editor.styleRange(0, m_editor.byteLength());
    }
    ~PrintLook() { m_editor.setPrintLook(false); }
    // A copy would end the print look a second time, possibly while the other object still needs
    // it.
    PrintLook(const PrintLook &) = delete;
    PrintLook &operator=(const PrintLook &) = delete;

private:
    TZevrinSynEdit &m_editor;
};

} // namespace

QFont resolvedPrintFont(const QString &family, int pointSize)
{
    QFont font;
    const QStringList installed = QFontDatabase::families();
    // Family names are matched without regard to case. If neither the wanted family nor DejaVu
    // Sans is installed, the system's general font is taken, and the size is applied to whichever
    // was chosen.
    if (installed.contains(family, Qt::CaseInsensitive))
        font.setFamily(family);
    else if (installed.contains(QStringLiteral("DejaVu Sans")))
        font.setFamily(QStringLiteral("DejaVu Sans"));
    else
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(qMax(6, pointSize));
    return font;
}

TZevrinPrinter::TZevrinPrinter()
    : QsciPrinter(QPrinter::HighResolution)
    , m_footerFont(resolvedPrintFont(QStringLiteral("Arial"), 10))
{
    setFullPage(true);
    setCopyCount(1);
    setPageSize(QPageSize(QPageSize::A4));
    setWrapMode(QsciScintilla::WrapWord);
    setSettings(m_settings);
}

void TZevrinPrinter::setSettings(const TPrintSettings &settings)
{
    m_settings = settings;
    // A change of printer may bring the engine's own page mode back.
    setFullPage(true);
    setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TZevrinPrinter::setTitle(const QString &title)
{
    setDocName(title);
}

void TZevrinPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pageNumber)
{
    // Must run for pages that are only measured too, as pageCount relies on it.
    m_lastPage = qMax(m_lastPage, pageNumber);
    const QPaintDevice *device = painter.device();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const QRect paper(0, 0, device->width(), device->height());

    // Margins that would leave less than a fifth of the paper shrink in proportion.
    auto fit = [](int first, int second, int extent) {
        // With an extent of 1000 the room is 800, so margins of 600 and 600 become 400 each and
        // leave 200 for text. The products are formed in 64 bits because pixel counts at high
        // resolution could overflow an int. A sum of zero returns before the division.
        const int room = extent * 4 / 5;
        if (first + second <= room || first + second == 0)
            return std::pair{first, second};
        return std::pair{int(qint64(first) * room / (first + second)), int(qint64(second) * room / (first + second))};
    };
    const auto [left, right] = fit(mmToPixels(m_settings.marginLeft, dpiX), mmToPixels(m_settings.marginRight, dpiX),
                                   paper.width());
    const auto [top, bottom] = fit(mmToPixels(m_settings.marginTop, dpiY),
                                   mmToPixels(m_settings.marginBottom, dpiY), paper.height());
    area = QRect(paper.left() + left, paper.top() + top, paper.width() - left - right,
                 paper.height() - top - bottom);

    // The area is needed for measuring as well, so it is set before this exit.
    if (!drawing)
        return;
    painter.save();
    // Binding the font to the device makes its point size follow that device's resolution.
    painter.setFont(QFont(m_footerFont, device));
    painter.setPen(Qt::black);
    // The rectangle runs from the end of the text area down to the footer line, and the text sits
    // on its lower edge. The height is held at 0 when the text area already reaches past that
    // line.
    const int footerBase = paper.bottom() - mmToPixels(kFooterMarginMm, dpiY);
    const QRect footer(area.left(), area.bottom(), area.width(), qMax(0, footerBase - area.bottom()));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Seite %1").arg(pageNumber));
    painter.restore();
}

bool TZevrinPrinter::printEditor(TZevrinSynEdit &editor)
{
    // An empty text has nothing to print; that is not a failure.
    if (editor.byteLength() == 0)
        return true;
    // Lives until the return, so the screen look comes back only after printRange has finished.
    const PrintLook look(editor);
    return printRange(&editor) != 0;
}

bool TZevrinPrinter::printEditor(TZevrinSynEdit &editor, QPainter &painter)
{
    if (editor.byteLength() == 0)
        return true;
    const PrintLook look(editor);
    return printRange(&editor, painter) != 0;
}

// The caller owns the copy and must keep it alive while it is printed or read.
std::unique_ptr<TZevrinSynEdit> TZevrinPrinter::offscreenCopy(const TZevrinSynEdit &like, const QByteArray &utf8)
{
    auto copy = std::make_unique<TZevrinSynEdit>();
    copy->setAttribute(Qt::WA_DontShowOnScreen);
    copy->setOemMode(like.oemMode());
    copy->applySettings(like.settings());
    copy->setEditorFont(like.editorFont());
    copy->setHighlighter(like.Highlighter());
    copy->setTextBytes(utf8);
    return copy;
}

bool TZevrinPrinter::printText(const TZevrinSynEdit &editor, const QByteArray &utf8)
{
    const std::unique_ptr<TZevrinSynEdit> copy = offscreenCopy(editor, utf8);
    return printEditor(*copy);
}

int TZevrinPrinter::pageCount(TZevrinSynEdit &editor)
{
    if (editor.byteLength() == 0)
        return 1;
    // Lay the pages out on a PDF writer of the same paper and resolution
    // with a page range beyond the end: nothing is drawn, every page is sized.
    QBuffer sink;
    // sink is declared before the writer, so it outlives the writer that still writes to it on
    // destruction.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    // With the same resolution and page layout, formatPage computes the same margins in pixels as
    // on the printer, and the line and page breaks agree.
    writer.setResolution(resolution());
    writer.setPageLayout(pageLayout());
    // Page range and copies are the printer's own state, changed below and put back before
    // returning.
    const int from = fromPage();
    const int to = toPage();
    const int copies = copyCount();
    setFromTo(INT_MAX / 2, INT_MAX / 2);
    setCopyCount(1);
    // The count must start afresh, or a longer text printed earlier would win the maximum.
    m_lastPage = 0;
    {
        // The inner scope ends the painter before the writer goes away.
        QPainter painter(&writer);
        printEditor(editor, painter);
    }
    setFromTo(from, to);
    setCopyCount(copies);
    return qMax(1, m_lastPage);
}

} // namespace zv
