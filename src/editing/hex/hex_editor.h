#pragma once
// The hex view: offsets, the bytes in hexadecimal and the same bytes as
// characters of a code page, over a HexBuffer.
//
// Invariants:
// - Painting reads only the rows that are visible; nothing is kept per byte.
// - The caret is a byte offset 0 … size (size: after the last byte, where
//   typing appends). The selection is [selectionStart, selectionEnd) between
//   anchor and caret; without one both stand at the caret.
// - The character column shows and takes characters of codePage(): typing
//   "ä" in an OEM (CP850) view writes byte 0x84. A character the table lacks
//   is not typed.
// - Overwrite mode never changes the size except by typing at the end;
//   only insert mode deletes single bytes. A selection is deleted in both.
// - There is no clipboard: cut, copy and paste do not exist here.

#include "hex_buffer.h"

#include <QAbstractScrollArea>
#include <QStaticText>

#include <array>

namespace zv {
class CodePage;
}

class THexEditor : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kBytesPerRow = 16;

    explicit THexEditor(QWidget *parent = nullptr);
    ~THexEditor() override;

    const zv::HexBuffer &buffer() const { return m_buffer; }

    // Each replaces the content, clears undo and modified, puts the caret at 0.
    bool openFile(const QString &path, QString *error);
    void setData(const QByteArray &bytes);
    void setZeros(qint64 size);

    // Puts a recovery copy's edits onto the content just opened; false
    // (nothing changed) when they do not fit it. The view is modified after.
    bool restoreEdits(const zv::HexPieceList &edits);

    qint64 dataSize() const { return m_buffer.size(); }
    QByteArray data() const { return m_buffer.readAll(); }

    void setCodePage(const zv::CodePage &table);
    const zv::CodePage &codePage() const { return *m_codePage; }

    bool isModified() const { return m_buffer.isModified(); }
    void setModified(bool modified);
    bool canUndo() const { return m_buffer.canUndo(); }
    bool canRedo() const { return m_buffer.canRedo(); }

    bool insertMode() const { return m_insertMode; }
    void setInsertMode(bool on);

    qint64 caretPosition() const { return m_caret; }
    void setCaretPosition(qint64 pos);
    bool hasSelection() const { return m_anchor != m_caret; }
    qint64 selectionStart() const { return std::min(m_anchor, m_caret); }
    qint64 selectionEnd() const { return std::max(m_anchor, m_caret); }
    // Selects [start, end) and shows it.
    void setSelection(qint64 start, qint64 end);
    // The status bar's "start-end": the first and last selected byte, or the
    // caret twice when nothing is selected.
    QString selectionText() const;

    // The character column has the keyboard (else the hex column).
    bool charColumnActive() const { return m_inChars; }

    // Finds `text` as bytes of codePage() in [from, to) and selects the
    // match. False when there is none, or when the table lacks a character.
    bool findText(const QString &text, qint64 from, qint64 to, bool matchCase);

public slots:
    void undo();
    void redo();
    void selectAll();

signals:
    void changed();
    void modificationChanged(bool modified);
    void selectionChanged();
    void insertModeChanged(bool insertMode);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Layout
    {
        int charWidth = 8;
        int lineHeight = 16;
        int offsetDigits = 8;
        int hexX = 0;
        int charX = 0;
        int width = 0;
        int hexByteX(int column) const;
    };

    void afterReset();
    void afterEdit(qint64 caret, bool modifiedBefore);
    void updateLayout();
    void updateScrollBars();
    qint64 firstVisibleRow() const;
    int visibleRows() const;
    void moveCaret(qint64 pos, bool extend);
    void ensureCaretVisible();
    qint64 byteAt(const QPoint &viewportPos, bool *inChars) const;
    void typeHexDigit(int digit);
    void typeByte(unsigned char byte);
    void deleteBytes(bool backwards);

    zv::HexBuffer m_buffer;
    const zv::CodePage *m_codePage;
    Layout m_layout;
    qint64 m_caret = 0;
    qint64 m_anchor = 0;
    bool m_lowNibble = false; // the next hex digit goes into the caret byte's low half
    bool m_inChars = false;
    bool m_insertMode = false;
    qint64 m_rowsPerStep = 1; // rows per scroll-bar unit for very large data
    // Laid-out texts of the 256 byte values in both columns, made again when
    // the font or the code page changes; painting only places them.
    void prepareGlyphs();
    std::array<QStaticText, 256> m_hexGlyphs;
    std::array<QStaticText, 256> m_charGlyphs;
    bool m_glyphsReady = false;
};
