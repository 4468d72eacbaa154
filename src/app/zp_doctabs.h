#pragma once
// The central tab control `pcEditor`: whole file names on every tab (scroll
// buttons when they do not fit), the active tab's caption in bold.

#include <QTabBar>
#include <QTabWidget>

class TzvDocumentTabBar : public QTabBar
{
    Q_OBJECT
public:
    using QTabBar::QTabBar;

protected:
    // Room for the caption in bold, which only the active tab shows: Qt
    // measures the caption in the bar's normal font and would cut it off.
    QSize tabSizeHint(int index) const override;
};

class TzvDocumentTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit TzvDocumentTabs(QWidget *parent = nullptr);
};
