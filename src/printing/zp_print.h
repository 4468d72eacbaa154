#pragma once
// The print component: QScintilla's printer with our page layout. Text is
// printed in the editor's fonts and colours on white paper with tab width 8
// and no line numbers, inside the margins of TPrintSettings; the page
// number is printed centred in the footer area, 15 mm above the paper's
// lower edge, in the footer font.
//
// Invariants:
// - The printer works in full-page mode: the painter's origin is the
//   paper's corner and the margins are applied by formatPage alone, so the
//   preview, a PDF and the paper look the same.
// - The text area keeps at least a fifth of the paper in each direction,
//   whatever the margins say.
// - The editor given to print() gets its screen look back afterwards.

#include "print_settings.h"

#include <Qsci/qsciprinter.h>

#include <QFont>
#include <memory>

class TZevrinSynEdit;

namespace zv {

// A font the settings name, or DejaVu Sans (the installed fallback) at the
// same size when it is missing; never below 6 pt.
QFont resolvedPrintFont(const QString &family, int pointSize);

class TZevrinPrinter : public QsciPrinter
{
public:
    static constexpr int kTabWidth = 8;
    static constexpr double kFooterMarginMm = 15.0;

    TZevrinPrinter();

    void setSettings(const TPrintSettings &settings);
    const TPrintSettings &settings() const { return m_settings; }
    // The job's name; also the document title of a PDF.
    void setTitle(const QString &title);
    QString title() const { return docName(); }
    QFont footerFont() const { return m_footerFont; }

    // Prints (or renders into the preview, when called from its paint
    // request) the editor's whole text, or the pages fromPage()..toPage()
    // when a range is set.
    bool printEditor(TZevrinSynEdit &editor);
    // The same pages painted onto any device the painter is open on (a PDF
    // writer that only counts, an image); the page size is the device's.
    bool printEditor(TZevrinSynEdit &editor, QPainter &painter);
    // Prints only `utf8` with the editor's settings and highlighter, through
    // a hidden editor that holds only that text.
    bool printText(const TZevrinSynEdit &editor, const QByteArray &utf8);
    // The number of pages the editor's text takes on this printer.
    int pageCount(TZevrinSynEdit &editor);

    // A hidden editor with the look and highlighter of `like` and the text.
    static std::unique_ptr<TZevrinSynEdit> offscreenCopy(const TZevrinSynEdit &like, const QByteArray &utf8);

protected:
    void formatPage(QPainter &painter, bool drawing, QRect &area, int pageNumber) override;

private:
    TPrintSettings m_settings;
    QFont m_footerFont;
    int m_lastPage = 0;
};

} // namespace zv
