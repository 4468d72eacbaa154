#pragma once
// What the edit, bookmark and focus commands of the main window need from
// the editor of the active tab. The tab code provides one; the commands
// never speak to an editor widget directly.

#include <optional>

struct TCaretPos
{
    int line = 0;
    int column = 0;
    friend bool operator==(const TCaretPos &, const TCaretPos &) = default;
};

class IEditCommandTarget
{
public:
    virtual ~IEditCommandTarget() = default;

    // True while the tab shows its bytes in the hex view.
    virtual bool IsHexView() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SelectAll() = 0;

    virtual TCaretPos CaretPos() const = 0;
    // Bookmarks 0 … 9; a bookmark that is not set has no position.
    virtual std::optional<TCaretPos> Bookmark(int number) const = 0;
    virtual void SetBookmark(int number, TCaretPos pos) = 0;
    virtual void ClearBookmark(int number) = 0;
    virtual void GotoBookmark(int number) = 0;

    // Gives the input focus to the visible editor (hex or text).
    virtual void FocusEditor() = 0;
};

// The set-bookmark rule: a bookmark standing exactly at the caret is
// cleared; otherwise it is set at the caret, moved from wherever it was.
inline void ToggleBookmarkAtCaret(IEditCommandTarget &target, int number)
{
    const TCaretPos caret = target.CaretPos();
    if (target.Bookmark(number) == caret)
        target.ClearBookmark(number);
    else
        target.SetBookmark(number, caret);
}
