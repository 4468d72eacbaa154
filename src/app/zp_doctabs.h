#pragma once
// The central tab control `pcEditor`: whole file names on every tab (scroll
// buttons when they do not fit), the active tab's caption in bold, a close
// mark on every tab, tabs moved by dragging.
//
// Our own control rather than QTabWidget: a desktop may hold ten thousand
// tabs, and Qt's tab bar lays out every tab again for each one inserted (and
// makes a close button widget per tab), which is quadratic. Here a tab is a
// few values; its width is measured once, when first needed, and the
// positions are summed up again only after a change, once per paint.

#include <QIcon>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QStyleOptionTab;
class QToolButton;

class TzvDocumentTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TzvDocumentTabBar(QWidget *parent = nullptr);

    int count() const { return int(FTabs.size()); }
    int currentIndex() const { return FCurrent; }
    QString tabText(int index) const;
    QIcon tabIcon(int index) const;
    QString tabToolTip(int index) const;
    // In the bar's coordinates, as scrolled; empty for an index out of range.
    QRect tabRect(int index) const;
    QRect closeRect(int index) const;
    int tabAt(const QPoint &pos) const;
    // Whether the arrows are shown because the tabs do not all fit.
    bool scrollButtonsShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tabPressed(int index);
    void tabCloseRequested(int index);
    void tabMoveRequested(int from, int to);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class TzvDocumentTabs;
    struct Tab
    {
        QString text;
        QIcon icon;
        QString toolTip;
        mutable int width = -1; // measured when first needed
    };

    void insertTab(int index, const QIcon &icon, const QString &text);
    void removeTab(int index);
    void moveTab(int from, int to);
    void setCurrent(int index);
    void changed(int index); // a tab's text or icon: its width is measured again

    QSize closeSize() const;
    int tabHeight() const;
    int tabWidth(int index) const;
    // Left edges before scrolling, with the total width at the end.
    const std::vector<int> &edges() const;
    int visibleWidth() const;
    void initTabOption(QStyleOptionTab &option, int index) const;
    void scrollTo(int offset);
    void scrollBy(int tabs);
    void makeVisible(int index);
    void placeButtons();
    void setHoveredClose(int index);

    std::vector<Tab> FTabs;
    mutable std::vector<int> FEdges;
    mutable int FTabHeight = -1;
    int FCurrent = -1;
    int FScroll = 0;
    int FHoveredClose = -1;
    int FPressedClose = -1;
    int FPressedTab = -1;
    QPoint FPressPos;
    QToolButton *FLeftButton = nullptr;
    QToolButton *FRightButton = nullptr;
};

class TzvDocumentTabs : public QWidget
{
    Q_OBJECT
public:
    explicit TzvDocumentTabs(QWidget *parent = nullptr);

    TzvDocumentTabBar *tabBar() const { return FBar; }
    int count() const;
    QWidget *widget(int index) const;
    int indexOf(const QWidget *page) const;
    QWidget *currentWidget() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page);
    // The page belongs to the control from now on; the index it got.
    int insertTab(int index, QWidget *page, const QIcon &icon, const QString &text);
    int addTab(QWidget *page, const QString &text) { return insertTab(count(), page, QIcon(), text); }
    // The page is hidden and handed back to the caller.
    void removeTab(int index);
    void setTabText(int index, const QString &text);
    QString tabText(int index) const { return FBar->tabText(index); }
    void setTabIcon(int index, const QIcon &icon);
    QIcon tabIcon(int index) const { return FBar->tabIcon(index); }
    void setTabToolTip(int index, const QString &tip);
    QString tabToolTip(int index) const { return FBar->tabToolTip(index); }

signals:
    void currentChanged(int index);
    void tabCloseRequested(int index);

private:
    void pageRemoved(int index);
    void moveTab(int from, int to);

    TzvDocumentTabBar *FBar;
    QStackedWidget *FStack;
    bool FRemoving = false;
};
