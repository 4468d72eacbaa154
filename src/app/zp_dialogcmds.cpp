#include "zp_dialogcmds.h"

#include "document_settings.h"
#include "zl_about.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "color_theme.h"
#include "desktop_color_scheme.h"
#include "zp_class.h"
#include "zp_clipbrd.h"
#include "zp_filecmds.h"
#include "zp_fman.h"
#include "zp_main.h"
#include "zp_opt.h"
#include "zp_syn.h"
#include "zp_tabs.h"
#include "zp_url.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>

namespace {
// The desktop's answer may not hold up the start longer than this.
constexpr int kDesktopSchemeTimeoutMs = 250;
// The dark palette is made for this style; others draw parts of their own
// in light colours.
const QString kDarkStyle = QStringLiteral("Fusion");

// Icons drawn for a light background fade on the dark one; an icon theme
// with a dark twin ("breeze" and "breeze-dark") lends it, others stay.
QString darkIconTheme(const QString &theme)
{
    const QString dark = theme + QStringLiteral("-dark");
    for (const QString &folder : QIcon::themeSearchPaths()) {
        if (!theme.isEmpty() && QFileInfo::exists(folder + u'/' + dark + QStringLiteral("/index.theme")))
            return dark;
    }
    return theme;
}

bool insideCompareTab(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const TTextDiffTabSheet *>(w))
            return true;
    }
    return false;
}
} // namespace

TDialogCommands::TDialogCommands(TwZevrinPadMain &window, TFileCommands &files, TdmEditModule &highlighters)
    : QObject(&window), FWindow(window), FFiles(files), FHighlighters(highlighters)
{
    FDefaultStyle = QApplication::style() ? QApplication::style()->name() : QString();
    FDefaultPalette = QApplication::palette();
    FDefaultIconTheme = QIcon::themeName();

    connect(&FProjectInfo, &TzvProjectInfo::projectNameChanged, this,
            [](const QString &name) { MessageDialogCaption = name; });
    FProjectInfo.setProjectName(QStringLiteral("zevrinPad3"));
    FProjectInfo.setProjectIdent(QStringLiteral("zvpad3"));
    FProjectInfo.setVersionMajor(3);
    FProjectInfo.setVersionMinor(0);
    FProjectInfo.setVersionBuild(0);
    FProjectInfo.setVersionRelease(rtFinalRelease);
    FProjectInfo.setUseVersionInfo(true);
    FProjectInfo.Loaded();

    ApplyTheme(FWindow.Theme());
    connectActions();
}

TDialogCommands::~TDialogCommands() = default;

void TDialogCommands::connectActions()
{
    const QList<std::pair<const char *, std::function<void()>>> commands = {
        {"acExtrasOptions", [this] { ExtrasOptions(); }},
        {"acFileOpenFromUrl", [this] { FileOpenFromUrl(); }},
        {"acHelpAbout", [this] { AboutBox(FProjectInfo, FWindow.windowIcon().pixmap(128, 128), &FWindow); }},
        {"acHelpHomepage", [this] { openInBrowser(FProjectInfo.HomepageUrl()); }},
        {"acHelpUpdateCheck", [this] { openInBrowser(FProjectInfo.UpdateCheckUrl()); }},
    };
    for (const auto &[name, run] : commands) {
        QAction *action = FWindow.Action(QLatin1String(name));
        if (!action)
            continue;
        connect(action, &QAction::triggered, this, run);
        FWindow.setActionAvailable(QLatin1String(name), true);
    }
}

void TDialogCommands::openInBrowser(const QUrl &url)
{
    // The browser may take a while to appear: say what is happening.
    FWindow.statusBar()->showMessage(
        QStringLiteral("%1 wird im Internet-Browser geöffnet").arg(url.toString()), 10000);
    if (!zv::openWebPage(url))
        FWindow.statusBar()->clearMessage();
}

bool TDialogCommands::ExtrasOptions()
{
    TwOptions dialog(FWindow.IniFile(), FHighlighters, &FWindow);
    connect(&dialog, &TwOptions::applied, this, &TDialogCommands::ApplyOptions);
    return dialog.Execute();
}

void TDialogCommands::ApplyOptions(const TOptionsValues &values)
{
    // The theme first: the editors below take its colours.
    ApplyTheme(values.theme);
    updateEditors();
    const TzvIniFile &ini = FWindow.IniFile();
    const zv::DocumentSettings documentSettings = zv::DocumentSettings::read(ini);
    for (TzvTabSheet *sheet : FFiles.Sheets()) {
        if (auto *text = qobject_cast<TEditorTabSheet *>(sheet))
            text->document().setSettings(documentSettings);
    }
    for (TfrFileManager *browser : FWindow.findChildren<TfrFileManager *>())
        browser->UpdateSettings(values.fileManagerDblClick, -1);

    FWindow.SetExtendedSearch(values.extendedSearch);
    FWindow.SetMonitorClipboard(values.monitorClipboard);
    if (auto *clipboard = FWindow.findChild<TfrClipboard *>())
        clipboard->SetMonitoring(values.monitorClipboard);
    FWindow.UpdateItems();
    emit optionsApplied(values);
}

void TDialogCommands::ApplyTheme(const QString &theme)
{
    std::optional<zv::DesktopColorScheme> desktop;
    if (theme.compare(zv::kThemeSystem, Qt::CaseInsensitive) == 0)
        desktop = zv::readDesktopColorScheme(kDesktopSchemeTimeoutMs);
    const zv::ColorTheme colors =
        zv::colorThemeFor(theme, desktop, FDefaultPalette.color(QPalette::Active, QPalette::Window));
    const bool ownTheme = theme.isEmpty() || theme.compare(zv::kThemeDefault, Qt::CaseInsensitive) == 0
                          || theme.compare(zv::kThemeDark, Qt::CaseInsensitive) == 0
                          || theme.compare(zv::kThemeSystem, Qt::CaseInsensitive) == 0;
    QString styleName = ownTheme ? FDefaultStyle : theme;
    if (colors == zv::ColorTheme::Dark)
        styleName = kDarkStyle;
    // A theme this system does not have leaves the style as it is.
    if (!styleName.isEmpty() && QApplication::style()
        && QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0) {
        if (QStyle *style = QStyleFactory::create(styleName))
            QApplication::setStyle(style);
    }
    const zv::ColorTheme before = FHighlighters.ColorTheme();
    if (colors == zv::ColorTheme::Dark)
        QApplication::setPalette(zv::darkPalette());
    else if (before == zv::ColorTheme::Dark)
        QApplication::setPalette(FDefaultPalette);
    FHighlighters.SetColorTheme(colors);
    QIcon::setThemeName(colors == zv::ColorTheme::Dark ? darkIconTheme(FDefaultIconTheme) : FDefaultIconTheme);
    if (before == colors)
        return;
    // Editors keep the colours they were given: they take the new ones now.
    updateEditors();
}

void TDialogCommands::updateEditors()
{
    const TzvIniFile &ini = FWindow.IniFile();
    for (TZevrinSynEdit *editor : FWindow.findChildren<TZevrinSynEdit *>()) {
        // The options dialog's own preview is not one of the window's
        // editors; the compare panes number their rows in a margin of their
        // own, which a general update would wipe: they keep their settings
        // until the comparison is opened anew.
        if (editor->window() != &FWindow || insideCompareTab(editor))
            continue;
        editor->UpdateSettings(&ini);
    }
}

void TDialogCommands::FileOpenFromUrl()
{
    TwHttpDownload dialog(TzvFetchLimits::read(&FWindow.IniFile()), &FWindow);
    TzvDownloadedText text;
    if (!dialog.Execute(text))
        return;
    FFiles.NewFile();
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    if (!sheet)
        return;
    sheet->Editor()->setTextBytes(text.utf8);
    sheet->document().setEncoding(text.encoding);
    sheet->setLineBreak(text.lineBreak);
    // Nothing of it is on disk yet: closing asks to save, also an empty text.
    sheet->setContentChanged(true);
    sheet->UpdateStatus(usAll);
    FWindow.UpdateItems();
}
