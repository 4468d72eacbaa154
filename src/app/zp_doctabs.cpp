/*
 * Shows documents as pages of a stack under a tab bar that draws itself. The stack decides which
 * page is current, while the bar keeps a parallel list of captions, icons and tips, so both must
 * hold the same order. The bar only reports presses, close clicks and drags; the control passes on
 * the close clicks, and for the others changes the stack and then brings the bar into line. Tab
 * widths and edges are measured on demand and kept, so a change of caption, icon, font, style or
 * order must drop them before tabs are placed or painted again.
 */
#include "zp_doctabs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {
QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

// The caption escapes "&" as "&&"; the bar shows one.
QString shownText(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

constexpr int kButtonGap = 4; // between the caption and the close mark, as Qt's tab bar has it
} // namespace

// ------------------------------------------------------------ the tab bar

TzvDocumentTabBar::TzvDocumentTabBar(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the close marks could
    // not light up under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QToolButton **button : {&FLeftButton, &FRightButton}) {
        *button = new QToolButton(this);
        (*button)->setAutoRaise(true);
        (*button)->setAutoRepeat(true);
        (*button)->setFocusPolicy(Qt::NoFocus);
        (*button)->hide();
    }
    FLeftButton->setArrowType(Qt::LeftArrow);
    FRightButton->setArrowType(Qt::RightArrow);
    connect(FLeftButton, &QToolButton::clicked, this, [this] { scrollBy(-1); });
    connect(FRightButton, &QToolButton::clicked, this, [this] { scrollBy(1); });
}

QString TzvDocumentTabBar::tabText(int index) const
{
    return index >= 0 && index < count() ? FTabs[size_t(index)].text : QString();
}

QIcon TzvDocumentTabBar::tabIcon(int index) const
{
    return index >= 0 && index < count() ? FTabs[size_t(index)].icon : QIcon();
}

QString TzvDocumentTabBar::tabToolTip(int index) const
{
    return index >= 0 && index < count() ? FTabs[size_t(index)].toolTip : QString();
}

// The index must lie in 0..count(); TzvDocumentTabs::insertTab() sees to that.
void TzvDocumentTabBar::insertTab(int index, const QIcon &icon, const QString &text)
{
    FTabs.insert(FTabs.begin() + index, Tab{text, icon, QString()});
    // A tab put at or before the active one pushes it right: with tab 1 active, inserting at 1
    // makes it 2. The stack need not report this, as its current page stays the same.
    if (FCurrent >= index)
        ++FCurrent;
    FEdges.clear();
    placeButtons();
    update();
}

void TzvDocumentTabBar::removeTab(int index)
{
    FTabs.erase(FTabs.begin() + index);
    // With three tabs and 2 active, removing 0 leaves 1 active. Removing 2 itself also gives 1,
    // since 2 is no longer a valid index.
    if (FCurrent > index || FCurrent >= count())
        --FCurrent;
    // These hold positions, which may now mean other tabs; resetting them also ends a drag or a
    // press on a close mark.
    FHoveredClose = FPressedClose = FPressedTab = -1;
    FEdges.clear();
    // The row is shorter now, so the old offset may lie beyond its new end; scrollTo() clamps it.
    scrollTo(FScroll);
    placeButtons();
    update();
}

// Here `to` is the position after the tab has been taken out, as with the stack's remove and
// insert.
void TzvDocumentTabBar::moveTab(int from, int to)
{
    Tab tab = std::move(FTabs[size_t(from)]);
    FTabs.erase(FTabs.begin() + from);
    FTabs.insert(FTabs.begin() + to, std::move(tab));
    // The active tab keeps its identity, not its number: with 1 active, moving 0 to 2 makes it 0,
    // and moving 2 to 0 makes it 2.
    if (FCurrent == from)
        FCurrent = to;
    else if (from < FCurrent && to >= FCurrent)
        --FCurrent;
    else if (from > FCurrent && to <= FCurrent)
        ++FCurrent;
    // The count is unchanged, so edges() would not notice by itself that the widths have changed
    // places.
    FEdges.clear();
    update();
}

void TzvDocumentTabBar::setCurrent(int index)
{
    // Takes -1 for no active tab; makeVisible() then does nothing.
    FCurrent = index;
    makeVisible(index);
    update();
}

void TzvDocumentTabBar::changed(int index)
{
    // A negative width makes tabWidth() measure this tab again, and the edges after it shift with
    // it.
    FTabs[size_t(index)].width = -1;
    FEdges.clear();
    placeButtons();
    update();
}

QSize TzvDocumentTabBar::closeSize() const
{
    return {style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this)};
}

// Measuring, hit testing and painting share this option, so the close mark is found where it is
// drawn.
void TzvDocumentTabBar::initTabOption(QStyleOptionTab &option, int index) const
{
    option.initFrom(this);
    // initFrom() copies the state of the whole bar; without clearing these, every tab would look
    // hovered while the pointer is anywhere on the bar.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.shape = QTabBar::RoundedNorth;
    option.documentMode = true;
    option.tabIndex = index;
    option.text = shownText(FTabs[size_t(index)].text);
    option.icon = FTabs[size_t(index)].icon;
    const int iconExtent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    option.iconSize = QSize(iconExtent, iconExtent);
    option.rightButtonSize = closeSize();
    if (index == FCurrent)
        option.state |= QStyle::State_Selected;
    const int last = count() - 1;
    // The single tab must be tested first, since index 0 would otherwise count as the beginning of
    // a longer row.
    option.position = last == 0           ? QStyleOptionTab::OnlyOneTab
                      : index == 0        ? QStyleOptionTab::Beginning
                      : index == last     ? QStyleOptionTab::End
                                          : QStyleOptionTab::Middle;
    option.selectedPosition = FCurrent == index - 1   ? QStyleOptionTab::PreviousIsSelected
                              : FCurrent == index + 1 ? QStyleOptionTab::NextIsSelected
                                                      : QStyleOptionTab::NotAdjacent;
}

int TzvDocumentTabBar::tabHeight() const
{
    // Measured once for all tabs and kept until the font or style changes. Text, icon and close
    // mark share the height, so the tallest of them decides.
    if (FTabHeight < 0) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.documentMode = true;
        const int iconExtent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
        const int content = std::max({fontMetrics().height(), iconExtent, closeSize().height()})
                            + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        FTabHeight = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(content, content), this).height();
    }
    return FTabHeight;
}

int TzvDocumentTabBar::tabWidth(int index) const
{
    const Tab &tab = FTabs[size_t(index)];
    if (tab.width < 0) {
        // Measured in bold, which only the active tab shows, so that a tab
        // keeps its width and its caption whole when it becomes active.
        QStyleOptionTab option;
        initTabOption(option, index);
        const int text = QFontMetrics(boldFont(font())).horizontalAdvance(option.text);
        // A tab without an icon reserves neither the icon's width nor its gap.
        const int icon = tab.icon.isNull() ? 0 : option.iconSize.width() + kButtonGap;
        const int frame = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
        const QSize content(text + icon + frame + option.rightButtonSize.width() + kButtonGap, tabHeight());
        tab.width = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this).width();
    }
    return tab.width;
}

// Left edges of the tabs before scrolling, plus the right end of the last: widths 80 and 100 give
// 0, 80, 180. One entry more than there are tabs lets tab i span entries i and i+1.
const std::vector<int> &TzvDocumentTabBar::edges() const
{
    // An empty or wrongly sized list counts as stale, so clearing it is enough to have it rebuilt
    // at the next use.
    if (FEdges.size() != FTabs.size() + 1) {
        FEdges.resize(FTabs.size() + 1);
        int x = 0;
        for (int i = 0; i < count(); ++i) {
            FEdges[size_t(i)] = x;
            x += tabWidth(i);
        }
        FEdges.back() = x;
    }
    return FEdges;
}

bool TzvDocumentTabBar::scrollButtonsShown() const
{
    // Compares with the full width, not visibleWidth(), which itself depends on this answer.
    return !FTabs.empty() && edges().back() > width();
}

int TzvDocumentTabBar::visibleWidth() const
{
    return scrollButtonsShown() ? width() - FLeftButton->width() - FRightButton->width() : width();
}

QRect TzvDocumentTabBar::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const std::vector<int> &x = edges();
    // The edges ignore scrolling, so the offset is taken off here; a tab scrolled out to the left
    // gets a negative x.
    return {x[size_t(index)] - FScroll, 0, x[size_t(index) + 1] - x[size_t(index)], tabHeight()};
}

QRect TzvDocumentTabBar::closeRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    QStyleOptionTab option;
    initTabOption(option, index);
    option.rect = tabRect(index);
    const QRect area = style()->subElementRect(QStyle::SE_TabBarTabRightButton, &option, this);
    // The style names the area; the mark keeps its own size and is centred in it.
    QRect mark(QPoint(), closeSize());
    mark.moveCenter(area.center());
    return mark;
}

int TzvDocumentTabBar::tabAt(const QPoint &pos) const
{
    // The strip under the scroll buttons belongs to no tab, even if one would reach below them.
    if (FTabs.empty() || pos.y() < 0 || pos.y() >= tabHeight() || pos.x() < 0 || pos.x() >= visibleWidth())
        return -1;
    const std::vector<int> &x = edges();
    const int at = pos.x() + FScroll;
    // The first edge greater than the point is the tab's right one. With edges 0, 80, 180 a point
    // at 80 finds 180, so it belongs to tab 1; at 180 or beyond the index equals count() and gives
    // -1.
    const auto right = std::upper_bound(x.begin(), x.end(), at);
    const int index = int(right - x.begin()) - 1;
    return index >= 0 && index < count() ? index : -1;
}

QSize TzvDocumentTabBar::sizeHint() const
{
    const int total = FTabs.empty() ? 0 : edges().back();
    // Many open tabs must not ask for an ever wider window; beyond 400 pixels the bar relies on
    // the space it is given and on scrolling.
    return {std::min(total, 400), tabHeight()};
}

QSize TzvDocumentTabBar::minimumSizeHint() const
{
    return {FLeftButton->sizeHint().width() * 2, tabHeight()};
}

void TzvDocumentTabBar::scrollTo(int offset)
{
    const int total = FTabs.empty() ? 0 : edges().back();
    // Scrolling ends when the last tab touches the visible right end: 280 pixels of tabs in 200
    // visible give a limit of 80. If all fit, the limit is 0.
    const int limit = std::max(0, total - visibleWidth());
    const int scroll = std::clamp(offset, 0, limit);
    if (scroll != FScroll) {
        FScroll = scroll;
        update();
    }
    // Set even when the offset stays the same, since the limit may have changed with the tabs or
    // the width.
    FLeftButton->setEnabled(FScroll > 0);
    FRightButton->setEnabled(FScroll < limit);
}

void TzvDocumentTabBar::scrollBy(int tabs)
{
    // From tab edge to tab edge: the first tab wholly shown moves by one.
    const int first = tabAt(QPoint(0, 0));
    if (first < 0)
        return;
    // A first tab cut off on the left is brought out whole before going further back. With edges
    // 0, 80, 180 and an offset of 100, a step left goes to 80, not to 0.
    const int step = tabs < 0 && tabRect(first).left() < 0 ? 0 : tabs;
    const int target = std::clamp(first + step, 0, count() - 1);
    scrollTo(edges()[size_t(target)]);
}

void TzvDocumentTabBar::makeVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    const std::vector<int> &x = edges();
    const int left = x[size_t(index)];
    const int right = x[size_t(index) + 1];
    // Scrolls no further than needed: a tab from 180 to 280 in 200 visible pixels moves an offset
    // of 0 to 80.
    if (left < FScroll)
        scrollTo(left);
    else if (right > FScroll + visibleWidth())
        scrollTo(right - visibleWidth());
    else
        scrollTo(FScroll);
}

void TzvDocumentTabBar::placeButtons()
{
    const bool shown = scrollButtonsShown();
    const int side = tabHeight();
    // The geometry comes before scrollTo(), because visibleWidth() subtracts the buttons' actual
    // widths.
    FRightButton->setGeometry(width() - side, 0, side, side);
    FLeftButton->setGeometry(width() - 2 * side, 0, side, side);
    FLeftButton->setVisible(shown);
    FRightButton->setVisible(shown);
    scrollTo(FScroll);
}

bool TzvDocumentTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = tabAt(help->pos());
        if (index >= 0 && !FTabs[size_t(index)].toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), FTabs[size_t(index)].toolTip, this, tabRect(index));
        else
            QToolTip::hideText();
        // Handled also when there is no tip, so that the default tool tip handling does not run
        // for the bar.
        return true;
    }
    return QWidget::event(event);
}

void TzvDocumentTabBar::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    base.documentMode = true;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The base line is drawn first and across the full width, so the tabs lie over it.
    base.rect = QRect(0, height() - overlap, width(), overlap);
    painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    if (FTabs.empty())
        return;

    // Keeps a partly visible tab from being painted into the strip of the scroll buttons.
    painter.setClipRect(QRect(0, 0, visibleWidth(), height()) & event->rect());
    // Starts at the tab under the left end of the damaged area; where there is none, -1 becomes 0
    // and painting starts at the first tab.
    const int first = std::max(0, tabAt(QPoint(std::max(0, event->rect().left()), 0)));
    const auto paintTab = [&](int i) {
        QStyleOptionTab option;
        initTabOption(option, i);
        option.rect = tabRect(i);
        if (i == FCurrent)
            base.selectedTabRect = option.rect;
        // Bold matches the measurement in tabWidth(), so the caption fits.
        painter.setFont(i == FCurrent ? boldFont(font()) : font());
        painter.drawControl(QStyle::CE_TabBarTab, option);
        QStyleOption mark;
        mark.initFrom(this);
        mark.rect = closeRect(i);
        mark.state |= QStyle::State_AutoRaise;
        // The pointer may be over the bar but not over this mark; only FHoveredClose decides.
        mark.state &= ~QStyle::State_MouseOver;
        // A pressed mark looks sunken only while the pointer is on it, and raised again once it is
        // dragged off.
        if (i == FHoveredClose)
            mark.state |= QStyle::State_MouseOver | (i == FPressedClose ? QStyle::State_Sunken : QStyle::State_Raised);
        if (i == FCurrent)
            mark.state |= QStyle::State_Selected;
        painter.drawPrimitive(QStyle::PE_IndicatorTabClose, mark);
    };
    // The active tab last: its frame lies over its neighbours'.
    for (int i = first; i < count() && tabRect(i).left() < visibleWidth(); ++i)
        if (i != FCurrent)
            paintTab(i);
    if (FCurrent >= 0 && tabRect(FCurrent).intersects(rect()))
        paintTab(FCurrent);
}

void TzvDocumentTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
    // Needed after placeButtons(): a narrower bar or newly shown buttons can cover the active tab.
    makeVisible(FCurrent);
}

void TzvDocumentTabBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Each cached measure rests on the font and style, so all are dropped before
        // placeButtons() asks for them again.
        for (Tab &tab : FTabs)
            tab.width = -1;
        FTabHeight = -1;
        FEdges.clear();
        updateGeometry();
        placeButtons();
    }
    QWidget::changeEvent(event);
}

void TzvDocumentTabBar::setHoveredClose(int index)
{
    if (index == FHoveredClose)
        return;
    // Repaints just the mark left and the mark entered; -1 on either side stands for none.
    for (const int old : {FHoveredClose, index})
        if (old >= 0 && old < count())
            update(closeRect(old));
    FHoveredClose = index;
}

void TzvDocumentTabBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = tabAt(pos);
    if (event->button() != Qt::LeftButton || index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // A press on the mark neither activates nor drags the tab.
    if (closeRect(index).contains(pos)) {
        FPressedClose = index;
        update(closeRect(index));
        return;
    }
    // Remembered before the signal, as its handler can scroll the bar while bringing the tab into
    // view.
    FPressedTab = index;
    FPressPos = pos;
    emit tabPressed(index);
}

void TzvDocumentTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = tabAt(pos);
    setHoveredClose(index >= 0 && closeRect(index).contains(pos) ? index : -1);
    // Small movements during a click must not reorder tabs, so a drag starts only at the
    // platform's drag distance from the press point.
    if (FPressedTab < 0 || !(event->buttons() & Qt::LeftButton)
        || (pos - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (index >= 0 && index != FPressedTab) {
        // The dragged tab now counts as being at its new position. From 1 over 2 to 3 this asks
        // for 1 to 2, then 2 to 3.
        const int from = std::exchange(FPressedTab, index);
        emit tabMoveRequested(from, index);
    }
}

void TzvDocumentTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    FPressedTab = -1;
    if (FPressedClose < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the signal, since its receiver may remove the tab and shift the positions.
    const int pressed = std::exchange(FPressedClose, -1);
    update(closeRect(pressed));
    event->accept();
    // Releasing away from the mark cancels the close.
    if (closeRect(pressed).contains(event->position().toPoint()))
        emit tabCloseRequested(pressed);
}

void TzvDocumentTabBar::leaveEvent(QEvent *event)
{
    // No further move event arrives after the pointer has left, so the highlight would otherwise
    // stay.
    setHoveredClose(-1);
    QWidget::leaveEvent(event);
}

void TzvDocumentTabBar::wheelEvent(QWheelEvent *event)
{
    // The vertical wheel has precedence; the horizontal one counts only when there is no vertical
    // movement.
    const int steps = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (steps == 0 || !scrollButtonsShown()) {
        // Ignored events go on to the parent widget, so the bar does not swallow the wheel when it
        // has nothing to scroll.
        event->ignore();
        return;
    }
    scrollBy(steps > 0 ? -1 : 1);
    event->accept();
}

// ----------------------------------------------------------- the tab control

TzvDocumentTabs::TzvDocumentTabs(QWidget *parent)
    : QWidget(parent)
    , FBar(new TzvDocumentTabBar(this))
    , FStack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FBar);
    layout->addWidget(FStack, 1);
    // A press goes to the stack first; the bar shows the tab as active when the stack's
    // currentChanged comes back.
    connect(FBar, &TzvDocumentTabBar::tabPressed, this, &TzvDocumentTabs::setCurrentIndex);
    connect(FBar, &TzvDocumentTabBar::tabCloseRequested, this, &TzvDocumentTabs::tabCloseRequested);
    connect(FBar, &TzvDocumentTabBar::tabMoveRequested, this, &TzvDocumentTabs::moveTab);
    connect(FStack, &QStackedWidget::widgetRemoved, this, &TzvDocumentTabs::pageRemoved);
    connect(FStack, &QStackedWidget::currentChanged, this, [this](int index) {
        if (FRemoving)
            return; // told once the tab is gone as well
        FBar->setCurrent(index);
        emit currentChanged(index);
    });
}

int TzvDocumentTabs::count() const
{
    return FStack->count();
}

QWidget *TzvDocumentTabs::widget(int index) const
{
    return FStack->widget(index);
}

int TzvDocumentTabs::indexOf(const QWidget *page) const
{
    return page ? FStack->indexOf(page) : -1;
}

QWidget *TzvDocumentTabs::currentWidget() const
{
    return FStack->currentWidget();
}

int TzvDocumentTabs::currentIndex() const
{
    return FStack->currentIndex();
}

void TzvDocumentTabs::setCurrentIndex(int index)
{
    // Out-of-range positions are ignored, which also covers setCurrentWidget() with a null or
    // unknown page, where indexOf() gives -1.
    if (index >= 0 && index < count())
        FStack->setCurrentIndex(index);
}

void TzvDocumentTabs::setCurrentWidget(QWidget *page)
{
    setCurrentIndex(indexOf(page));
}

int TzvDocumentTabs::insertTab(int index, QWidget *page, const QIcon &icon, const QString &text)
{
    if (!page)
        return -1;
    // A position outside the row appends the page.
    if (index < 0 || index > count())
        index = count();
    // The bar first: the stack tells of a first page becoming current.
    FBar->insertTab(index, icon, text);
    return FStack->insertWidget(index, page);
}

void TzvDocumentTabs::removeTab(int index)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    // Asked before the removal, after which the stack has already chosen another current page.
    const bool current = index == currentIndex();
    FRemoving = true;
    // Takes the page out without deleting it. widgetRemoved runs pageRemoved() within this call,
    // so the bar has dropped its tab when it returns.
    FStack->removeWidget(page);
    FRemoving = false;
    if (current) {
        FBar->setCurrent(currentIndex());
        // Sent once stack and bar agree again, with -1 after the last page. Removing a background
        // page sends nothing, even if the current index shifts.
        emit currentChanged(currentIndex());
    }
}

void TzvDocumentTabs::pageRemoved(int index)
{
    // Also a page deleted while still here leaves its tab.
    FBar->removeTab(index);
    // The stack's index has the last word over the one the bar worked out for itself.
    FBar->setCurrent(currentIndex());
}

void TzvDocumentTabs::moveTab(int from, int to)
{
    // Both pages are noted first, as taking one out may change the stack's current page.
    QWidget *page = widget(from);
    QWidget *current = currentWidget();
    {
        // The bar moves its own tab; the stack only changes its order.
        const QSignalBlocker block(FStack);
        // With signals blocked, pageRemoved() does not drop the tab and listeners see no passing
        // change of page; nor are they told that the current index may differ afterwards.
        FStack->removeWidget(page);
        FStack->insertWidget(to, page);
        FStack->setCurrentWidget(current);
    }
    FBar->moveTab(from, to);
    FBar->setCurrent(currentIndex());
}

void TzvDocumentTabs::setTabText(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    FBar->FTabs[size_t(index)].text = text;
    // Text and icon affect the tab's width, so the bar must measure and place its tabs again.
    FBar->changed(index);
}

void TzvDocumentTabs::setTabIcon(int index, const QIcon &icon)
{
    if (index < 0 || index >= count())
        return;
    FBar->FTabs[size_t(index)].icon = icon;
    FBar->changed(index);
}

void TzvDocumentTabs::setTabToolTip(int index, const QString &tip)
{
    if (index >= 0 && index < count())
        FBar->FTabs[size_t(index)].toolTip = tip;
}
