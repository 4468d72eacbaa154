#include "zp_doctabs.h"

#include <QFontMetrics>

QSize TzvDocumentTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    QFont bold = font();
    bold.setBold(true);
    // The caption escapes "&" as "&&"; the bar shows one.
    const QString shown = tabText(index).replace(QLatin1String("&&"), QLatin1String("&"));
    const int extra = QFontMetrics(bold).horizontalAdvance(shown) - fontMetrics().horizontalAdvance(shown);
    size.rwidth() += qMax(0, extra);
    return size;
}

TzvDocumentTabs::TzvDocumentTabs(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TzvDocumentTabBar(this));
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
}
