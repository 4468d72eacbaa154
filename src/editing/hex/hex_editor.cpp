/*
 * Shows a HexBuffer as rows of offset, hex digits and characters and turns keys and mouse into
 * edits of it. Keys end in the typing, deleting or caret functions; an edit changes m_buffer first
 * and then calls afterEdit(), which recomputes the layout, places the caret, schedules a repaint
 * and emits the signals. Painting and hit testing share m_layout, so both must use the same column
 * arithmetic. The selection is the span between m_anchor and m_caret, and m_lowNibble tells that
 * the next hex digit completes the byte at the caret.
 */
#include "hex_editor.h"

#include "codepage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <limits>

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Scroll-bar values stay far from the int limit.
constexpr qint64 kMaxScrollSteps = qint64(1) << 30;

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Control characters, C1 controls and undefined code points show as a dot.
QChar displayChar(char16_t ch)
{
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0xAD)
        return QLatin1Char('.');
    return QChar(ch);
}
} // namespace

// With a charWidth of 8, the first column of the right half starts 8 pixels later than the plain
// grid of 24 pixels per byte; byteAt() has to undo the same gap.
int THexEditor::Layout::hexByteX(int column) const
{
    // Three characters per byte and one more between the two halves of a row.
    return hexX + column * 3 * charWidth + (column >= kBytesPerRow / 2 ? charWidth : 0);
}

THexEditor::THexEditor(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_codePage(&zv::CodePage::windows1252())
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    updateLayout();
}

THexEditor::~THexEditor() = default;

// ------------------------------------------------------------------ content

bool THexEditor::openFile(const QString &path, QString *error)
{
    if (!m_buffer.openFile(path, error))
        return false;
    afterReset();
    return true;
}

void THexEditor::setData(const QByteArray &bytes)
{
    m_buffer.setData(bytes);
    afterReset();
}

void THexEditor::setZeros(qint64 size)
{
    m_buffer.setZeros(size);
    afterReset();
}

bool THexEditor::restoreEdits(const zv::HexPieceList &edits)
{
    if (!m_buffer.restorePieces(edits))
        return false;
    afterReset();
    emit modificationChanged(true);
    return true;
}

void THexEditor::afterReset()
{
    const bool wasModified = isModified();
    m_caret = m_anchor = 0;
    m_lowNibble = false;
    // Comes after the buffer change, since the number of offset digits and the scroll range follow
    // from the new size.
    updateLayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit changed();
    emit selectionChanged();
    if (wasModified)
        emit modificationChanged(false);
}

void THexEditor::setCodePage(const zv::CodePage &table)
{
    // Only the address is kept, so the table has to outlive the widget or be replaced before it
    // goes away. The bytes stay as they are; the glyphs are rebuilt at the next paint.
    m_codePage = &table;
    m_glyphsReady = false;
    viewport()->update();
}

void THexEditor::setModified(bool modified)
{
    if (modified == isModified())
        return;
    m_buffer.setModified(modified);
    emit modificationChanged(modified);
}

void THexEditor::setInsertMode(bool on)
{
    if (on == m_insertMode)
        return;
    m_insertMode = on;
    viewport()->update();
    emit insertModeChanged(on);
}

// modifiedBefore has to be read before the buffer is touched, because isModified() already gives
// the new state here. The layout comes first: it widens the scroll range, without which
// ensureCaretVisible() could not scroll to rows the edit has added. A half-typed byte ends here
// too, so typeHexDigit() sets m_lowNibble after this call.
void THexEditor::afterEdit(qint64 caret, bool modifiedBefore)
{
    updateLayout();
    m_caret = m_anchor = std::clamp<qint64>(caret, 0, m_buffer.size());
    m_lowNibble = false;
    ensureCaretVisible();
    viewport()->update();
    emit changed();
    emit selectionChanged();
    if (modifiedBefore != isModified())
        emit modificationChanged(isModified());
}

void THexEditor::undo()
{
    const bool before = isModified();
    const qint64 pos = m_buffer.undo();
    if (pos >= 0) {
        m_lowNibble = false;
        afterEdit(pos, before);
    }
}

void THexEditor::redo()
{
    const bool before = isModified();
    const qint64 pos = m_buffer.redo();
    if (pos >= 0) {
        m_lowNibble = false;
        afterEdit(pos, before);
    }
}

// ---------------------------------------------------------------- selection

void THexEditor::setCaretPosition(qint64 pos)
{
    moveCaret(pos, false);
}

void THexEditor::setSelection(qint64 start, qint64 end)
{
    const qint64 size = m_buffer.size();
    m_anchor = std::clamp<qint64>(start, 0, size);
    m_caret = std::clamp<qint64>(end, 0, size);
    m_lowNibble = false;
    ensureCaretVisible();
    viewport()->update();
    emit selectionChanged();
}

void THexEditor::selectAll()
{
    setSelection(0, m_buffer.size());
}

// The second number is the last selected byte, not the end: bytes from 4 up to but not including 7
// give 4-6. Without a selection both numbers are the same.
QString THexEditor::selectionText() const
{
    const qint64 start = selectionStart();
    const qint64 last = hasSelection() ? selectionEnd() - 1 : start;
    return QStringLiteral("%1-%2").arg(start).arg(last);
}

bool THexEditor::findText(const QString &text, qint64 from, qint64 to, bool matchCase)
{
    QString missing;
    const QByteArray needle = m_codePage->encode(text, &missing);
    // Text that does not encode completely is not searched for; a match of the remaining bytes
    // would not be the text asked for.
    if (!missing.isEmpty() || needle.isEmpty())
        return false;
    const zv::HexFoldTable fold = zv::hexCaseFoldTable(*m_codePage);
    const qint64 at = m_buffer.indexOf(needle, from, to, matchCase ? nullptr : &fold);
    if (at < 0)
        return false;
    setSelection(at, at + needle.size());
    return true;
}

// Clamping here lets callers pass positions outside the data, such as caret - 1 at offset 0.
// Position size() is allowed: it is the place behind the last byte, where typing appends. A move
// also ends a half-typed byte.
void THexEditor::moveCaret(qint64 pos, bool extend)
{
    m_caret = std::clamp<qint64>(pos, 0, m_buffer.size());
    if (!extend)
        m_anchor = m_caret;
    m_lowNibble = false;
    ensureCaretVisible();
    viewport()->update();
    emit selectionChanged();
}

// ------------------------------------------------------------------- layout

void THexEditor::updateLayout()
{
    const QFontMetrics fm(font());
    Layout &l = m_layout;
    l.charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    l.lineHeight = std::max(1, fm.height());
    // Eight digits are the minimum; each further digit covers four more bits, so a size of
    // 0x100000000 gets nine. The size itself must fit, not just the last byte, because a row can
    // begin at that offset.
    l.offsetDigits = 8;
    for (qint64 size = m_buffer.size(); size >> (4 * l.offsetDigits); )
        ++l.offsetDigits;
    l.hexX = l.charWidth / 2 + (l.offsetDigits + 2) * l.charWidth;
    l.charX = l.hexByteX(kBytesPerRow) + l.charWidth;
    l.width = l.charX + (kBytesPerRow + 1) * l.charWidth;
    updateScrollBars();
}

void THexEditor::updateScrollBars()
{
    // The extra row gives the caret a place behind the last byte when the data ends with a full
    // row.
    const qint64 rows = m_buffer.size() / kBytesPerRow + 1;
    // Rounded up: up to 2^30 rows a step is one row, and one row more makes it two.
    m_rowsPerStep = std::max<qint64>(1, (rows + kMaxScrollSteps - 1) / kMaxScrollSteps);
    const int page = std::max(1, visibleRows() - 1);
    const qint64 steps = (rows + m_rowsPerStep - 1) / m_rowsPerStep;
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, int(std::max<qint64>(0, steps - page)));
    v->setPageStep(int(std::max<qint64>(1, page / m_rowsPerStep)));
    v->setSingleStep(1);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_layout.width - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(m_layout.charWidth);
}

qint64 THexEditor::firstVisibleRow() const
{
    return qint64(verticalScrollBar()->value()) * m_rowsPerStep;
}

int THexEditor::visibleRows() const
{
    return std::max(1, viewport()->height() / m_layout.lineHeight);
}

// Does nothing while the row is in view. With 20 visible rows, one row per step and the caret on
// row 25, the value becomes 6, so row 25 is the last full one. Going up the division rounds down,
// going down it rounds up, so a step of several rows errs toward the caret.
void THexEditor::ensureCaretVisible()
{
    const qint64 row = m_caret / kBytesPerRow;
    const qint64 first = firstVisibleRow();
    const int rows = visibleRows();
    QScrollBar *v = verticalScrollBar();
    if (row < first)
        v->setValue(int(row / m_rowsPerStep));
    else if (row >= first + rows)
        v->setValue(int((row - rows + 1 + m_rowsPerStep - 1) / m_rowsPerStep));
}

void THexEditor::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void THexEditor::scrollContentsBy(int, int)
{
    viewport()->update();
}

void THexEditor::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        viewport()->setFont(font());
        m_glyphsReady = false;
        updateLayout();
        viewport()->update();
    }
}

// ----------------------------------------------------------------- painting

void THexEditor::prepareGlyphs()
{
    // One text per byte value for each of the two columns, laid out once, so painting a byte needs
    // no text layout. The result depends on font and code page; whoever changes one of them has to
    // clear m_glyphsReady.
    for (int b = 0; b < 256; ++b) {
        const QChar pair[2] = {QLatin1Char(kHexDigits[b >> 4]), QLatin1Char(kHexDigits[b & 0xF])};
        m_hexGlyphs[b] = QStaticText(QString(pair, 2));
        m_charGlyphs[b] = QStaticText(QString(displayChar(m_codePage->toUnicode(uchar(b)))));
        for (QStaticText *text : {&m_hexGlyphs[b], &m_charGlyphs[b]}) {
            text->setTextFormat(Qt::PlainText);
            text->prepare(QTransform(), font());
        }
    }
    m_glyphsReady = true;
}

void THexEditor::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.setFont(font());
    const Layout &l = m_layout;
    const QPalette &pal = palette();
    const int dx = -horizontalScrollBar()->value();
    const qint64 first = firstVisibleRow();
    const int rows = visibleRows() + 1;
    const qint64 start = first * kBytesPerRow;
    // One read covers the whole view. Near the end it returns fewer bytes, which is why inRow
    // below is computed from bytes.size() and may be zero.
    const QByteArray bytes = m_buffer.read(start, qint64(rows) * kBytesPerRow);
    const qint64 selStart = selectionStart();
    const qint64 selEnd = selectionEnd();
    const QRect clip = event->rect();
    if (!m_glyphsReady)
        prepareGlyphs();

    p.fillRect(QRect(0, clip.top(), l.hexX - l.charWidth + dx, clip.height()), pal.color(QPalette::AlternateBase));
    for (int r = 0; r < rows; ++r) {
        const qint64 rowStart = start + qint64(r) * kBytesPerRow;
        // Not >=: a row starting exactly at the end still gets its offset drawn, since the caret
        // can stand there.
        if (rowStart > m_buffer.size())
            break;
        const int y = r * l.lineHeight;
        if (y > clip.bottom())
            break;
        if (y + l.lineHeight < clip.top())
            continue;
        const QString offset = QStringLiteral("%1").arg(rowStart, l.offsetDigits, 16, QLatin1Char('0')).toUpper();
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(QRect(l.charWidth / 2 + dx, y, l.hexX, l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter, offset);

        const int inRow = int(std::min<qint64>(kBytesPerRow, bytes.size() - qint64(r) * kBytesPerRow));
        for (int c = 0; c < std::max(inRow, 0); ++c) {
            const qint64 pos = rowStart + c;
            const auto byte = uchar(bytes[r * kBytesPerRow + c]);
            const int hx = l.hexByteX(c) + dx;
            const int cx = l.charX + c * l.charWidth + dx;
            const bool selected = pos >= selStart && pos < selEnd;
            if (selected) {
                p.fillRect(QRect(hx, y, 3 * l.charWidth, l.lineHeight), pal.color(QPalette::Highlight));
                p.fillRect(QRect(cx, y, l.charWidth, l.lineHeight), pal.color(QPalette::Highlight));
            }
            const QPen pen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
            if (p.pen() != pen)
                p.setPen(pen);
            p.drawStaticText(hx + l.charWidth / 2, y, m_hexGlyphs[byte]);
            p.drawStaticText(cx, y, m_charGlyphs[byte]);
        }
    }

    // The caret: a bar in insert mode, a frame in overwrite mode; filled in
    // the column that has the keyboard.
    const qint64 caretRow = m_caret / kBytesPerRow - first;
    if (caretRow >= 0 && caretRow < rows) {
        const int c = int(m_caret % kBytesPerRow);
        const int y = int(caretRow) * l.lineHeight;
        // After the first digit of a byte the cell shrinks to the second one, one character to the
        // right.
        const QRect hexCell(l.hexByteX(c) + l.charWidth / 2 + dx + (m_lowNibble ? l.charWidth : 0), y,
                            m_lowNibble ? l.charWidth : 2 * l.charWidth, l.lineHeight);
        const QRect charCell(l.charX + c * l.charWidth + dx, y, l.charWidth, l.lineHeight);
        const QColor caretColor = pal.color(QPalette::Text);
        for (const QRect &cell : {hexCell, charCell}) {
            // For the hex cell the comparison is false, so it is active when m_inChars is false;
            // the character cell is active when it is true. Without focus neither is.
            const bool active = (cell == charCell) == m_inChars && hasFocus();
            if (m_insertMode) {
                p.fillRect(QRect(cell.left(), cell.top(), active ? 2 : 1, cell.height()), caretColor);
            } else {
                p.setPen(caretColor);
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                if (active)
                    p.drawLine(cell.bottomLeft() + QPoint(0, -1), cell.bottomRight() + QPoint(-1, -1));
            }
        }
    }
}

// ------------------------------------------------------------------ editing

void THexEditor::typeHexDigit(int digit)
{
    // Writes a byte in two keystrokes, each of them its own edit. Overwriting 3C with A and 5
    // gives AC and then A5; in insert mode A inserts a new byte A0 and 5 turns it into A5.
    const bool before = isModified();
    qint64 pos = m_caret;
    if (hasSelection()) {
        pos = selectionStart();
        if (m_insertMode) {
            m_buffer.replace(pos, selectionEnd() - pos, QByteArray(1, char(digit << 4)));
            afterEdit(pos, before);
            // Set after afterEdit(), which clears it. The repaint is only scheduled by then, so
            // the caret is already drawn on the second digit.
            m_lowNibble = true;
            return;
        }
        m_lowNibble = false;
    }
    const bool atEnd = pos >= m_buffer.size();
    const auto old = atEnd ? uchar(0) : uchar(m_buffer.read(pos, 1).at(0));
    if (!m_lowNibble) {
        const char byte = char((digit << 4) | (m_insertMode ? 0 : (old & 0x0F)));
        if (m_insertMode || atEnd)
            m_buffer.insert(pos, QByteArray(1, byte));
        else
            m_buffer.overwrite(pos, QByteArray(1, byte));
        afterEdit(pos, before);
        m_lowNibble = true;
    } else {
        // The low digit is written over the byte in insert mode too, since the first digit has
        // already created or changed this byte.
        m_buffer.overwrite(pos, QByteArray(1, char((old & 0xF0) | digit)));
        afterEdit(pos + 1, before);
    }
}

void THexEditor::typeByte(unsigned char byte)
{
    const bool before = isModified();
    const QByteArray one(1, char(byte));
    if (hasSelection() && m_insertMode) {
        const qint64 start = selectionStart();
        m_buffer.replace(start, selectionEnd() - start, one);
        afterEdit(start + 1, before);
        return;
    }
    const qint64 pos = hasSelection() ? selectionStart() : m_caret;
    if (m_insertMode)
        m_buffer.insert(pos, one);
    else
        m_buffer.overwrite(pos, one);
    afterEdit(pos + 1, before);
}

void THexEditor::deleteBytes(bool backwards)
{
    const bool before = isModified();
    if (hasSelection()) {
        const qint64 start = selectionStart();
        m_buffer.remove(start, selectionEnd() - start);
        afterEdit(start, before);
        return;
    }
    // Without a selection, overwrite mode does not shorten the data: Backspace only steps back and
    // Delete does nothing.
    if (!m_insertMode) {
        if (backwards)
            moveCaret(m_caret - 1, false);
        return;
    }
    const qint64 pos = backwards ? m_caret - 1 : m_caret;
    if (pos < 0 || pos >= m_buffer.size())
        return;
    m_buffer.remove(pos, 1);
    afterEdit(pos, before);
}

// Qt asks this before it hands Tab to keyPressEvent(); false keeps the focus here and lets the key
// through.
bool THexEditor::focusNextPrevChild(bool)
{
    // Tab switches between the hex and the character column.
    return false;
}

void THexEditor::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const qint64 page = qint64(std::max(1, visibleRows() - 1)) * kBytesPerRow;
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: moveCaret(m_caret - 1, shift); return;
    case Qt::Key_Right: moveCaret(m_caret + 1, shift); return;
    case Qt::Key_Up: moveCaret(m_caret - kBytesPerRow, shift); return;
    // Stays put when there is no full row further down; clamping in moveCaret() would jump to the
    // end and lose the column.
    case Qt::Key_Down:
        moveCaret(m_caret + kBytesPerRow <= m_buffer.size() ? m_caret + kBytesPerRow : m_caret, shift);
        return;
    case Qt::Key_PageUp: moveCaret(std::max<qint64>(m_caret % kBytesPerRow, m_caret - page), shift); return;
    case Qt::Key_PageDown: {
        qint64 target = m_caret + page;
        // Going back by whole rows keeps the column. The caret itself is never beyond the end, so
        // the loop stops there at the latest.
        while (target > m_buffer.size())
            target -= kBytesPerRow;
        moveCaret(std::max(target, m_caret), shift);
        return;
    }
    case Qt::Key_Home: moveCaret(ctrl ? 0 : m_caret - m_caret % kBytesPerRow, shift); return;
    case Qt::Key_End:
        // End stops on the last byte of the row, since one further would already be the next row;
        // with Ctrl it goes behind the last byte.
        moveCaret(ctrl ? m_buffer.size()
                       : std::min(m_buffer.size(), m_caret - m_caret % kBytesPerRow + kBytesPerRow - 1),
                  shift);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        m_inChars = !m_inChars;
        m_lowNibble = false;
        viewport()->update();
        return;
    case Qt::Key_Insert:
        if (event->modifiers() == Qt::NoModifier)
            setInsertMode(!m_insertMode);
        return;
    case Qt::Key_Backspace: deleteBytes(true); return;
    case Qt::Key_Delete: deleteBytes(false); return;
    default: break;
    }
    // Checked after the editing keys, so Ctrl with Home or End works; other combinations are left
    // to the base class and do not type.
    if (ctrl || (event->modifiers() & Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    bool handled = false;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20)
            continue;
        if (m_inChars) {
            const int byte = m_codePage->fromUnicode(ch.unicode());
            if (byte >= 0) {
                typeByte(uchar(byte));
                handled = true;
            } else {
                QApplication::beep();
            }
        } else if (const int digit = hexValue(ch); digit >= 0) {
            typeHexDigit(digit);
            handled = true;
        }
    }
    if (!handled)
        QAbstractScrollArea::keyPressEvent(event);
}

// -------------------------------------------------------------------- mouse

qint64 THexEditor::byteAt(const QPoint &viewportPos, bool *inChars) const
{
    const Layout &l = m_layout;
    const int x = viewportPos.x() + horizontalScrollBar()->value();
    const qint64 row = firstVisibleRow() + std::max(0, viewportPos.y()) / l.lineHeight;
    int column = 0;
    *inChars = x >= l.charX - l.charWidth / 2;
    if (*inChars) {
        column = (x - l.charX) / l.charWidth;
    } else {
        const int rel = x - l.hexX;
        column = rel / (3 * l.charWidth);
        // From the second half on, the extra gap is taken off before dividing. With a charWidth of
        // 8, a click in the gap itself falls back to the last column of the first half.
        if (column >= kBytesPerRow / 2)
            column = (rel - l.charWidth) / (3 * l.charWidth);
    }
    // Clicks in the offset column or right of the text give columns out of range; they count as
    // the first or last byte of the row.
    column = std::clamp(column, 0, kBytesPerRow - 1);
    return std::min(m_buffer.size(), row * kBytesPerRow + column);
}

void THexEditor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    bool inChars = false;
    const qint64 pos = byteAt(event->position().toPoint(), &inChars);
    m_inChars = inChars;
    moveCaret(pos, event->modifiers() & Qt::ShiftModifier);
}

// Pressing on byte 4 and dragging to byte 6 sets the caret to 7, so bytes 4 to 6 are selected.
void THexEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    bool inChars = false;
    qint64 pos = byteAt(event->position().toPoint(), &inChars);
    // Dragging over a byte takes it into the selection.
    if (pos >= m_anchor)
        pos = std::min(m_buffer.size(), pos + 1);
    moveCaret(pos, true);
}
