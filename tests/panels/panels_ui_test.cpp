/*
 * Drives the year planner, character map, clipboard page and file panel as separate widgets,
 * sending them mouse, key and drag events and reading the outcome from accessors and signal spies.
 * A QApplication must exist before the tests run, since they create widgets and use its clipboard.
 * Positions for clicks come from the widgets' own geometry, so a planner is resized before its
 * rectangles are asked for. The clipboard is shared by the whole process, and its changes are
 * given a pass of the event loop before the history is counted.
 */
#include "zl_ini.h"
#include "zl_yearplan.h"
#include "zp_charmap.h"
#include "zp_clipbrd.h"
#include "zp_fpanl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(YearPlanner, DragAcrossDaysAndDoubleClickGivesTheRange)
{
    TYearPlanner planner;
    planner.resize(615, 300);
    planner.SetYear(2024);
    QSignalSpy dbl(&planner, &TYearPlanner::DblClick);
    const QPoint from = planner.DayRect(QDate(2024, 3, 3)).center();
    const QPoint to = planner.DayRect(QDate(2024, 3, 5)).center();
    QTest::mousePress(&planner, Qt::LeftButton, {}, from);
    // A move event names no causing button; the held left button travels in the button state,
    // which is what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, to, planner.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&planner, &move);
    QTest::mouseRelease(&planner, Qt::LeftButton, {}, to);
    EXPECT_EQ(planner.SelectionState(), ypSelected);
    EXPECT_EQ(planner.StartDate(), QDate(2024, 3, 3));
    EXPECT_EQ(planner.EndDate(), QDate(2024, 3, 5));
    // The pointer jumped from the 3rd to the 5th, so the 4th is selected because it lies in the
    // range, not because it was touched.
    EXPECT_TRUE(planner.IsSelected(QDate(2024, 3, 4)));
    QTest::mouseDClick(&planner, Qt::LeftButton, {}, to);
    // The spy must hold an entry before at(0) is read, hence ASSERT instead of EXPECT.
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl.at(0).at(0).toDate(), QDate(2024, 3, 3));
    EXPECT_EQ(dbl.at(0).at(1).toDate(), QDate(2024, 3, 5));
    // A press on an empty slot selects nothing, explicitly.
    QTest::mouseClick(&planner, Qt::LeftButton, {}, planner.Geometry().CellRect(1, 3).center());
    EXPECT_EQ(planner.SelectionState(), ypNotSelecting);
    EXPECT_FALSE(planner.StartDate().isValid());
}

TEST(YearPlanner, ArrowsChangeTheYearWithinBoundsAndHolidaysFollow)
{
    TYearPlanner planner;
    planner.resize(615, 300);
    // Holiday marks are set by MarkCalendarDays on each YearChanged, so the connection has to
    // stand before the first SetYear below.
    QObject::connect(&planner, &TYearPlanner::YearChanged, &planner, [&planner] { MarkCalendarDays(planner); });
    planner.SetYear(2023);
    EXPECT_EQ(planner.GetCellData(QDate(2023, 12, 24))->CellHint,
              QStringLiteral("24.12.2023  KW: 51  (Heiligabend (4. Advent))"));
    // NavigatorRect(true) is the arrow to the next year, NavigatorRect(false) the one to the
    // previous year.
    QTest::mouseClick(&planner, Qt::LeftButton, {}, planner.NavigatorRect(true).center());
    EXPECT_EQ(planner.Year(), 2024);
    // The cell is fetched after the year change, because hints and colours now belong to 2024.
    const TCellData *easter = planner.GetCellData(QDate(2024, 3, 31));
    ASSERT_TRUE(easter);
    EXPECT_TRUE(easter->CustomColor);
    EXPECT_EQ(easter->CellColor, QColor(0, 128, 128));
    EXPECT_EQ(planner.GetCellData(QDate(2024, 7, 15))->CellHint, QStringLiteral("15.07.2024  KW: 29"));
    // An ordinary day still gets its hint with date and week, but no colour of its own.
    EXPECT_FALSE(planner.GetCellData(QDate(2024, 7, 15))->CustomColor);
    planner.SetYear(9999);
    // At either end of the range the arrow leaves the year as it is. The neighbours 1582 and 10000
    // are years for which EasterSunday gives no valid date.
    QTest::mouseClick(&planner, Qt::LeftButton, {}, planner.NavigatorRect(true).center());
    EXPECT_EQ(planner.Year(), 9999);
    planner.SetYear(1583);
    QTest::mouseClick(&planner, Qt::LeftButton, {}, planner.NavigatorRect(false).center());
    EXPECT_EQ(planner.Year(), 1583);
}

TEST(YearPlanner, SmallFontBelow180PixelsAndTinySizesPaint)
{
    TYearPlanner planner;
    // Qt holds back resize events for a hidden widget until it is shown, so the font choice is
    // only tested on a visible one.
    planner.show();
    planner.resize(600, 179);
    EXPECT_TRUE(planner.SmallFonts());
    planner.resize(600, 180);
    EXPECT_FALSE(planner.SmallFonts());
    for (const QSize size : {QSize(0, 0), QSize(5, 5), QSize(40, 12), QSize(41, 13)}) {
        planner.resize(size);
        // An empty widget may give a null pixmap; a picture is demanded only when the width is
        // above 0.
        EXPECT_FALSE(planner.grab().isNull() && size.width() > 0);
        // The click runs the hit test at sizes that leave little or no room for day cells.
        QTest::mouseClick(&planner, Qt::LeftButton, {}, QPoint(1, 1));
    }
}

TEST(CharMap, CellsFieldsInsertionAndLayouts)
{
    TfrCharMap map;
    map.SetCurrentCode(228);
    QTableView *grid = map.Grid();
    // The grid starts at code 32 and is 32 columns wide here: 228 - 32 = 196 = 6 * 32 + 4, so row
    // 6, column 4.
    EXPECT_EQ(grid->currentIndex().column(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 6);
    EXPECT_EQ(map.DecimalField()->text(), QStringLiteral("#228"));
    EXPECT_EQ(map.HexField()->text(), QStringLiteral("$E4"));
    EXPECT_EQ(map.HtmlField()->text(), QStringLiteral("&auml;"));
    EXPECT_EQ(map.Preview()->text(), QStringLiteral("ä"));
    QSignalSpy text(&map, &TfrCharMap::InsertText);
    QSignalSpy character(&map, &TfrCharMap::InsertCharacter);
    QTest::mouseDClick(map.HexField(), Qt::LeftButton);
    QTest::mouseDClick(map.DecimalField(), Qt::LeftButton);
    ASSERT_EQ(text.count(), 2);
    // The fields show a prefix, but a double click inserts the bare digits: "$E4" becomes "E4" and
    // "#228" becomes "228".
    EXPECT_EQ(text.at(0).at(0).toString(), QStringLiteral("E4"));
    EXPECT_EQ(text.at(1).at(0).toString(), QStringLiteral("228"));
    // Return sends the character itself through InsertCharacter, kept apart from InsertText, which
    // carries the written forms of its code.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(character.count(), 1);
    EXPECT_EQ(character.at(0).at(0).toString(), QStringLiteral("ä"));

    map.SetEditorFont(map.font(), true); // OEM: the code is CP850's
    map.SetCurrentCode(0x84);
    EXPECT_EQ(map.Preview()->text(), QStringLiteral("ä"));
    // Leaving OEM mode matters for the rest of the test, which reads codes without the CP850
    // mapping again.
    map.SetEditorFont(map.font(), false);

    map.SetLayout(TCharmapLayout::Tall);
    EXPECT_EQ(grid->model()->columnCount(), 7);
    // Both layouts hold the same 224 codes, 32 to 255, as 7 by 32 or 32 by 7.
    EXPECT_EQ(grid->model()->rowCount(), 32);
    map.SetCurrentCode(32);
    EXPECT_EQ(map.CurrentCode(), 32);
    // In the tall layout row 6, column 4 is 6 * 7 + 4 + 32 = 78, so the code has to be worked out
    // with the current column count.
    grid->setCurrentIndex(grid->model()->index(6, 4));
    EXPECT_EQ(map.CurrentCode(), 78);
    map.SetLayout(TCharmapLayout::Wide);
    EXPECT_EQ(map.CurrentCode(), 78); // the same character stays current
    EXPECT_EQ(grid->model()->columnCount(), 32);
}

// From the lowest height the panel allows up to a tall one, the letter and
// the three code fields never overlap and none is cut.
TEST(CharMap, PreviewAndCodeFieldsStayApartAtEveryHeight)
{
    // The multipanel sets the page's height, also below what the layout asks.
    QWidget page;
    // The page owns the map as its child and deletes it. Having no layout, the page lets
    // setGeometry below choose the height freely.
    auto *charmap = new TfrCharMap(&page);
    TfrCharMap &map = *charmap;
    page.resize(900, 300);
    page.show();
    for (const int height : {66, 75, 100, 150, 250}) {
        map.setGeometry(0, 0, 900, height);
        // The new letter size asks for a second layout pass.
        QApplication::processEvents();
        QApplication::processEvents();
        const QList<QLabel *> parts = {map.Preview(), map.DecimalField(), map.HexField(), map.HtmlField()};
        for (int i = 0; i < parts.size(); ++i) {
            // Positions are translated into the map's coordinates, so labels can be compared
            // whatever widget they sit in.
            const QRect a(parts[i]->mapTo(&map, QPoint()), parts[i]->size());
            EXPECT_TRUE(map.rect().contains(a)) << height << ' ' << qPrintable(parts[i]->objectName());
            // Index 0 is the preview letter, which may be smaller than its size hint; the three
            // code fields need their full height.
            if (i > 0) {
                EXPECT_GE(a.height(), parts[i]->sizeHint().height()) << height;
            }
            // Starting at i + 1 compares each pair once, six pairs for four labels.
            for (int j = i + 1; j < parts.size(); ++j) {
                const QRect b(parts[j]->mapTo(&map, QPoint()), parts[j]->size());
                EXPECT_FALSE(a.intersects(b)) << height << ' ' << qPrintable(parts[i]->objectName()) << ' '
                                              << qPrintable(parts[j]->objectName());
            }
        }
    }
}

TEST(CharMap, ZoomStopsAtItsBounds)
{
    TfrCharMap map;
    QFont font = map.font();
    font.setPointSize(10);
    map.SetEditorFont(font, false);
    for (int i = 0; i < 40; ++i)
        map.ZoomIn();
    // The bounds stop further steps but do not clamp the size. After zooming in, the size may lie
    // up to one point above the maximum; after zooming out it ends one step or less beyond the
    // minimum, at most 2 points below it.
    EXPECT_GE(map.GridFontPoints(), TfrCharMap::kMaxZoomPoints);
    EXPECT_LE(map.GridFontPoints(), TfrCharMap::kMaxZoomPoints + 1);
    for (int i = 0; i < 40; ++i)
        map.ZoomOut();
    EXPECT_LT(map.GridFontPoints(), TfrCharMap::kMinZoomPoints);
    EXPECT_GE(map.GridFontPoints(), TfrCharMap::kMinZoomPoints - 2);
}

TEST(ClipboardPage, RecordsWhileMonitoringSkipsSecretsAndSaves)
{
    TfrClipboard page(nullptr, nullptr, nullptr);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("vorher"));
    EXPECT_EQ(page.History().Count(), 0);
    // Switching monitoring on does not take over what is already on the clipboard: the count below
    // is 3, without "vorher".
    page.SetMonitoring(true);
    // Equal texts are not merged; copying the same word three times gives three entries.
    for (int i = 0; i < 3; ++i)
        clipboard->setText(QStringLiteral("Wort"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.History().Count(), 3);
    EXPECT_EQ(page.SelectedEntry(), 0);

    auto *secret = new QMimeData;
    secret->setText(QStringLiteral("geheim"));
    // Password managers on KDE set this format with the value "secret" to keep an entry out of
    // clipboard histories.
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    // The clipboard takes ownership of the object, so it is created with new and not deleted here.
    clipboard->setMimeData(secret);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.History().Count(), 3);

    QSignalSpy status(&page, &TfrClipboard::statusMessage);
    // This object is handed straight to Record and never to the clipboard, so it can live on the
    // stack.
    QMimeData big;
    big.setText(QString(TClipboardHistory::kMaxEntryBytes + 1, QLatin1Char('x')));
    // One character beyond the limit is refused as a whole, not shortened, and reported through
    // one status message.
    EXPECT_EQ(page.Record(&big), TClipboardVerdict::TooLarge);
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(page.History().Count(), 3);

    page.SetMonitoring(false);
    clipboard->setText(QStringLiteral("nachher"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.History().Count(), 3);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Clipboard.txt"));
    ASSERT_TRUE(page.SaveToFile(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the CR LF after each entry, the last
    // included, is compared byte for byte.
    EXPECT_EQ(saved.readAll(), QByteArray("Wort\r\nWort\r\nWort\r\n"));
    // The folder "fehlt" does not exist; the failure comes back as false.
    EXPECT_FALSE(page.SaveToFile(dir.filePath(QStringLiteral("fehlt/Clipboard.txt"))));
}

TEST(FilePanel, AddDeleteExportAndToolbarSetting)
{
    QTemporaryDir dir;
    TfrFilePanel panel;
    panel.resize(500, 200);
    EXPECT_FALSE(panel.FrameAction(QStringLiteral("acFileExport"))->isEnabled());
    EXPECT_EQ(panel.AddFiles({dir.filePath(QStringLiteral("b.txt")), dir.filePath(QStringLiteral("a.txt")),
                              dir.filePath(QStringLiteral("a.txt"))}),
              2);
    EXPECT_TRUE(panel.FrameAction(QStringLiteral("acFileExport"))->isEnabled());
    // Opening depends on a selection, exporting only on the list having entries.
    EXPECT_FALSE(panel.FrameAction(QStringLiteral("acFileOpen"))->isEnabled());

    QSignalSpy open(&panel, &TfrFilePanel::openFiles);
    panel.View()->selectAll();
    EXPECT_TRUE(panel.FrameAction(QStringLiteral("acFileOpen"))->isEnabled());
    panel.FrameAction(QStringLiteral("acFileOpen"))->trigger();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toStringList().size(), 2);

    const QString exported = dir.filePath(QStringLiteral("liste.txt"));
    // exportDialog is a replaceable callback that supplies the target path, so no modal dialog
    // blocks the test.
    panel.exportDialog = [exported] { return exported; };
    panel.FrameAction(QStringLiteral("acFileExport"))->trigger();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, panel.List().ExportBytes());
    // a.txt comes first although b.txt was added first, because the export follows the sort order.
    EXPECT_TRUE(bytes.startsWith(QDir::toNativeSeparators(dir.filePath(QStringLiteral("a.txt"))).toUtf8()));
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));

    // A new current row replaces the selection made by selectAll, so Delete removes only a.txt.
    panel.View()->setCurrentIndex(panel.View()->model()->index(0, 0));
    panel.View()->setFocus();
    QTest::keyClick(panel.View(), Qt::Key_Delete);
    EXPECT_EQ(panel.List().AllPaths(), QStringList{QDir::toNativeSeparators(dir.filePath(QStringLiteral("b.txt")))});

    TzvIniFile ini(dir.filePath(QStringLiteral("s.ini")), TzvIniFile::TzvIniFileOptions());
    panel.FrameAction(QStringLiteral("acToggleToolbar"))->trigger();
    // isHidden() tells whether the toolbar itself was hidden; isVisible() would be false anyway,
    // as the panel is never shown.
    EXPECT_TRUE(panel.ToolBar()->isHidden());
    panel.SaveSettings(ini);
    // The default is true, so a key that was never written would fail this check.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("FilePanel"), QStringLiteral("Toolbar"), true));
    // A second panel starts with no knowledge of the toggle, so its state can only come from the
    // settings. The check mark of the action has to follow the toolbar.
    TfrFilePanel other;
    other.LoadSettings(ini);
    EXPECT_TRUE(other.ToolBar()->isHidden());
    EXPECT_FALSE(other.FrameAction(QStringLiteral("acToggleToolbar"))->isChecked());
}

TEST(FilePanel, DropsOfLocalFilesAreHandedOnAsOneBatch)
{
    TfrFilePanel panel;
    panel.resize(400, 200);
    panel.show();
    QSignalSpy dropped(&panel, &TfrFilePanel::filesDropped);
    QSignalSpy entered(&panel, &TfrFilePanel::dragEntered);
    QMimeData data;
    // The web address sits between two local files: it must be dropped without splitting the batch
    // or changing the order.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/eins.txt")), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/zwei.txt"))});
    // Item views receive drag events on their viewport, so the events are sent there and not to
    // the panel.
    QWidget *target = panel.View()->viewport();
    const QPoint pos(20, 20);
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(entered.count(), 1);
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("/tmp/eins.txt"), QStringLiteral("/tmp/zwei.txt")}));

    QMimeData text;
    text.setText(QStringLiteral("kein Dateiname"));
    // Plain text without URLs must be turned down already on entering.
    QDragEnterEvent refused(pos, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
