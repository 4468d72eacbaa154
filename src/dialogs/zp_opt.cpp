/*
 * Builds the settings dialog with its five pages, fills it from the settings file and, after OK,
 * writes the values back. Execute reads the settings into FLoaded, loadControls shows them, and
 * save collects them again through values and passes both sets to writeChanges. Colours take
 * another path: an edit goes straight into the shared highlighters, and the snapshot taken by the
 * constructor serves to detect edits and to undo them. Widgets refer to each other across pages,
 * so the constructor creates all pages before anything is loaded.
 */
#include "zp_opt.h"

#include "delphi_color.h"
#include "document_settings.h"
#include "settings_bounds.h"
#include "zl_ini.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_color_controls.h"
#include "zp_syn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox *comboBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The element list speaks German; the colour files keep the storage names.
QString elementDisplayName(const QString &storageName)
{
    // Built once, on the first call. The German text is for display only: chooseHighlighter keeps
    // the storage name in the item's user data, and attributes are looked up by that.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Assembler"), QStringLiteral("Assembler")},
        {QStringLiteral("CDATA"), QStringLiteral("CDATA-Abschnitt")},
        {QStringLiteral("Character"), QStringLiteral("Zeichen")},
        {QStringLiteral("Comment"), QStringLiteral("Kommentar")},
        {QStringLiteral("Data Type"), QStringLiteral("Datentyp")},
        {QStringLiteral("Directive"), QStringLiteral("Direktive")},
        {QStringLiteral("Escape"), QStringLiteral("Escape-Folge")},
        {QStringLiteral("Function"), QStringLiteral("Funktion")},
        {QStringLiteral("Global"), QStringLiteral("Global")},
        {QStringLiteral("Hexadecimal"), QStringLiteral("Hexadezimalzahl")},
        {QStringLiteral("Identifier"), QStringLiteral("Bezeichner")},
        {QStringLiteral("Illegal Char"), QStringLiteral("Ungültiges Zeichen")},
        {QStringLiteral("Key"), QStringLiteral("Schlüsselwort")},
        {QStringLiteral("Label"), QStringLiteral("Sprungmarke")},
        {QStringLiteral("Macro"), QStringLiteral("Makro")},
        {QStringLiteral("Number"), QStringLiteral("Zahl")},
        {QStringLiteral("Options"), QStringLiteral("Optionen")},
        {QStringLiteral("Parameter"), QStringLiteral("Parameter")},
        {QStringLiteral("Path"), QStringLiteral("Pfad")},
        {QStringLiteral("Preprocessor"), QStringLiteral("Präprozessor")},
        {QStringLiteral("Register"), QStringLiteral("Register")},
        {QStringLiteral("Reserved Word"), QStringLiteral("Reserviertes Wort")},
        {QStringLiteral("Section"), QStringLiteral("Abschnitt")},
        {QStringLiteral("Selector"), QStringLiteral("Selektor")},
        {QStringLiteral("Space"), QStringLiteral("Leerraum")},
        {QStringLiteral("String"), QStringLiteral("Zeichenkette")},
        {QStringLiteral("Symbol"), QStringLiteral("Symbol")},
        {QStringLiteral("System Variable"), QStringLiteral("Systemvariable")},
        {QStringLiteral("Text"), QStringLiteral("Text")},
        {QStringLiteral("URI"), QStringLiteral("Adresse")},
        {QStringLiteral("Unknown Word"), QStringLiteral("Unbekanntes Wort")},
        {QStringLiteral("Value"), QStringLiteral("Wert")},
        {QStringLiteral("Variable"), QStringLiteral("Variable")},
        {QStringLiteral("Visited URI"), QStringLiteral("Besuchte Adresse")},
    };
    // A name missing from the table is shown as it is, so a highlighter with a new element still
    // gets a usable entry.
    return names.value(storageName, storageName);
}

QSpinBox *spinBox(QWidget *parent, const char *name, zv::SettingRange range)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // QSpinBox pulls a value outside its range to the nearest limit. A stored number beyond the
    // range therefore shows as that limit, and values() reads the limit back.
    spin->setRange(range.min, range.max);
    return spin;
}

TzvColorButton *colorButton(QWidget *parent, const char *name)
{
    auto *button = new TzvColorButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QLabel *buddyLabel(const QString &caption, QWidget *buddy)
{
    // The label joins the buddy's parent, so the buddy must have been created with one. The & in
    // the caption then moves the focus to the buddy.
    auto *label = new QLabel(caption, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

QButtonGroup *radioGroup(QGroupBox *box, const char *name, const QStringList &items)
{
    auto *group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], box);
        // The position in the list becomes the button's id, and that id is the number kept in the
        // settings. Reordering the texts would change the meaning of stored values. Without an
        // explicit id, Qt would hand out negative ones.
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

QFontComboBox *monospaceFonts(QWidget *parent, const char *name)
{
    auto *combo = new QFontComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setFontFilters(QFontComboBox::MonospacedFonts);
    // Not editable, so the user can choose a listed family but not type a name that no font has.
    combo->setEditable(false);
    return combo;
}

// The family a font list shows for a stored name: the one the editors use,
// which is DejaVu Sans Mono (or the system's fixed font) when the stored
// face is not installed.
QString showFamily(QFontComboBox *combo, const QString &family)
{
    QString shown = family;
    if (!QFontDatabase::hasFamily(family)) {
        shown = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono"))
                    ? QStringLiteral("DejaVu Sans Mono")
                    : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    combo->setCurrentFont(QFont(shown));
    // Returns what the list really shows, not what was asked for, because the monospace filter may
    // leave the wanted family out. values() later compares against this name to see whether the
    // user picked another font.
    return combo->currentFont().family();
}
} // namespace

TwOptions::TwOptions(TzvIniFile &ini, TdmEditModule &highlighters, QWidget *parent)
    : TZevrinDialog(parent), FIni(ini), FHighlighters(highlighters)
{
    setObjectName(QStringLiteral("wOptions"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    // Taken before any control exists that could edit a colour. colorsEdited and restoreColors
    // pair the snapshot with the highlighters by position, so the highlighter list must keep its
    // order while the dialog lives.
    for (THighlighter *h : FHighlighters.Highlighters())
        FColorSnapshot.append(h->attributes());

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    pcOptions->addTab(createGeneralPage(), QStringLiteral("Allgemein"));
    pcOptions->addTab(createEditorPage(), QStringLiteral("Editor"));
    // This page creates cbUserDefinedColors, whose toggled signal runs updateColorEditor, and that
    // uses widgets of the colours page. Nothing may toggle the box before the next line has built
    // them.
    pcOptions->addTab(createFilterPage(), QStringLiteral("Filter"));
    pcOptions->addTab(createColorsPage(), QStringLiteral("Farben"));
    pcOptions->addTab(createConverterPage(), QStringLiteral("Konverter"));
    pcOptions->setCurrentIndex(0);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 8, 8);
    layout->addWidget(pcOptions, 1);
    layout->addWidget(buttons);

    // The scheme list selected its first entry while it was being filled, before its signal was
    // connected. Without this call the element list and the sample would stay empty until the user
    // switched to another scheme.
    chooseHighlighter(0);
}

TwOptions::~TwOptions() = default;

QStringList TwOptions::themeNames()
{
    QStringList styles = QStyleFactory::keys();
    styles.sort(Qt::CaseInsensitive);
    const QStringList own{zv::kThemeDefault, zv::kThemeDark, zv::kThemeSystem};
    // A Qt style with the same name as one of the program's own themes is dropped, so the name
    // appears once and findData leads to the own theme. The comparison is case-sensitive.
    for (const QString &theme : own)
        styles.removeAll(theme);
    // The own themes keep their fixed order at the top. With the styles "windows" and "Fusion",
    // the list is the three own themes, then Fusion, then windows.
    return own + styles;
}

// ---- Pages ----

QWidget *TwOptions::createGeneralPage()
{
    auto *page = new QWidget(this);
    auto *options = new QGroupBox(QStringLiteral("Optionen"), page);
    cbExtendedSearch = checkBox(options, "cbExtendedSearch",
                                QStringLiteral("&Erweiterte Suche mit Auflistung aller Fundstellen"));
    cbSaveDesktop = checkBox(options, "cbSaveDesktop", QStringLiteral("&Desktop speichern und wiederherstellen"));
    cbSaveWindowPos = checkBox(options, "cbSaveWindowPos",
                               QStringLiteral("&Fensterposition speichern und wiederherstellen"));
    cbDeleteBeforeSave = checkBox(options, "cbDeleteBeforeSave",
                                  QStringLiteral("Vorhandene Dateien vor dem Speichern &löschen statt überschreiben"));
    cbMultipleFileManagerTabs = checkBox(options, "cbMultipleFileManagerTabs",
                                         QStringLiteral("&Mehrere Datei-Browser-Tabs zulassen"));
    cbSingleInstance = checkBox(options, "cbSingleInstance", QStringLiteral("Nur eine &Programminstanz zulassen"));
    cbTbxTheme = new QComboBox(options);
    cbTbxTheme->setObjectName(QStringLiteral("cbTbxTheme"));
    // Each entry shows its name and keeps the stored one; only the program's
    // own themes have German names, Qt's styles keep theirs.
    const QHash<QString, QString> ownNames{{zv::kThemeDefault, QStringLiteral("Standard")},
                                           {zv::kThemeDark, QStringLiteral("Dunkel")},
                                           {zv::kThemeSystem, QStringLiteral("Systemvorgabe")}};
    for (const QString &theme : themeNames())
        cbTbxTheme->addItem(ownNames.value(theme, theme), theme);

    auto *optionsLayout = new QVBoxLayout(options);
    for (QCheckBox *box : {cbExtendedSearch, cbSaveDesktop, cbSaveWindowPos, cbDeleteBeforeSave,
                           cbMultipleFileManagerTabs, cbSingleInstance})
        optionsLayout->addWidget(box);
    auto *themeRow = new QHBoxLayout;
    themeRow->addWidget(buddyLabel(QStringLiteral("&Thema:"), cbTbxTheme));
    themeRow->addWidget(cbTbxTheme, 1);
    optionsLayout->addLayout(themeRow);

    auto *dblClick = new QGroupBox(QStringLiteral("Doppelklick auf Datei im Datei-Browser"), page);
    // The ids are 0 for a new editor tab and 1 for the system's program; loadControls and values()
    // use them as the stored fileManagerDblClick.
    rgFileBrowserDoubleClick = radioGroup(dblClick, "rgFileBrowserDoubleClick",
                                          {QStringLiteral("Datei als neuer Editor-Tab öffnen"),
                                           QStringLiteral("Datei mit dem im System eingetragenen Programm öffnen")});
    auto *backup = new QGroupBox(QStringLiteral("Backup-Dateien"), page);
    // The ids are 0 for no backup, 1 for Dateiname.~ext and 2 for Dateiname.ext.bak, the same
    // numbers as in backupFiles.
    rgBackup = radioGroup(backup, "rgBackup",
                          {QStringLiteral("keine Backup-Dateien vor dem Überschreiben anfertigen"),
                           QStringLiteral("Backup-Datei in der Form Dateiname.~ext"),
                           QStringLiteral("Backup-Datei in der Form Dateiname.ext.bak")});

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addWidget(dblClick);
    layout->addWidget(backup);
    layout->addStretch(1);
    return page;
}

QWidget *TwOptions::createEditorPage()
{
    auto *page = new QWidget(this);
    auto *editor = new QGroupBox(QStringLiteral("Editor"), page);
    fcbSchriftWindows = monospaceFonts(editor, "fcbSchriftWindows");
    edSchriftWindows = spinBox(editor, "edSchriftWindows", zv::kFontSizeRange);
    fcbSchriftOEM = monospaceFonts(editor, "fcbSchriftOEM");
    edSchriftOEM = spinBox(editor, "edSchriftOEM", zv::kFontSizeRange);
    cpFarbeSchrift = colorButton(editor, "cpFarbeSchrift");
    cpFarbeHintergrund = colorButton(editor, "cpFarbeHintergrund");
    edTabBreite = spinBox(editor, "edTabBreite", zv::kTabWidthRange);
    cbWordWrap = checkBox(editor, "cbWordWrap", QStringLiteral("Zeilen&umbruch"));
    cbFolding = checkBox(editor, "cbFolding", QStringLiteral("Code&faltung"));
    cbActiveLineColor = checkBox(editor, "cbActiveLineColor", QStringLiteral("Farbe &aktive Zeile:"));
    cpActiveLineColor = colorButton(editor, "cpActiveLineColor");
    cpRightEdgeColor = colorButton(editor, "cpRightEdgeColor");
    edRightEdge = spinBox(editor, "edRightEdge", zv::kRightEdgeRange);
    edBackgroundStylingLimit = spinBox(editor, "edBackgroundStylingLimit", zv::kStylingLimitMBRange);
    cbDetectUTF8 = checkBox(editor, "cbDetectUTF8", QStringLiteral("UTF-8-Dateien ohne Kennung erkennen"));
    cbMonitorClipboard = checkBox(editor, "cbMonitorClipboard", QStringLiteral("Zwischenablage aufzeichnen"));
    // Stays empty here. loadControls fills it, because the name of the ANSI entry depends on the
    // code page in the settings file.
    cbNewFileEncoding = comboBox(editor, "cbNewFileEncoding");
    cbNewFileLineBreak = comboBox(editor, "cbNewFileLineBreak");
    // The entries follow the order of kNewFileLineBreakChoices, and the chosen position is what
    // gets stored as newFileLineBreak.
    for (const zv::LineBreakFormat format : zv::kNewFileLineBreakChoices)
        cbNewFileLineBreak->addItem(zv::lineBreakDisplayName(format));
    // toggled also fires for a change made by code, so the button follows the box during loading
    // as well as on a click.
    connect(cbActiveLineColor, &QCheckBox::toggled, cpActiveLineColor, &QWidget::setEnabled);

    auto *grid = new QGridLayout(editor);
    // The increment sits on the last widget of each row, so the widgets before it share that row.
    // A widget added to a row has to come ahead of the line with row++.
    int row = 0;
    grid->addWidget(buddyLabel(QStringLiteral("Schriftart &Windows:"), fcbSchriftWindows), row, 0);
    grid->addWidget(fcbSchriftWindows, row, 1, 1, 2);
    grid->addWidget(edSchriftWindows, row++, 3);
    grid->addWidget(buddyLabel(QStringLiteral("Schriftart &DOS:"), fcbSchriftOEM), row, 0);
    grid->addWidget(fcbSchriftOEM, row, 1, 1, 2);
    grid->addWidget(edSchriftOEM, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Schriftfarbe:"), editor), row, 0);
    grid->addWidget(cpFarbeSchrift, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hintergrundfarbe:"), editor), row, 2);
    grid->addWidget(cpFarbeHintergrund, row++, 3);
    grid->addWidget(buddyLabel(QStringLiteral("&Tabulatorbreite:"), edTabBreite), row, 0);
    grid->addWidget(edTabBreite, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Optionen:"), editor), row, 2);
    grid->addWidget(cbWordWrap, row++, 3);
    // Stands alone in its row, directly below the word-wrap box in column 3, so both appear under
    // the one "Optionen:" label.
    grid->addWidget(cbFolding, row++, 3);
    grid->addWidget(cbActiveLineColor, row, 0);
    grid->addWidget(cpActiveLineColor, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Farbe Rechter Rand:"), editor), row, 2);
    grid->addWidget(cpRightEdgeColor, row++, 3);
    grid->addWidget(buddyLabel(QStringLiteral("&Rechter Rand:"), edRightEdge), row, 0);
    grid->addWidget(edRightEdge, row++, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Hintergrund-Hervorhebung bis (MB):"), edBackgroundStylingLimit),
                    row, 0, 1, 2);
    grid->addWidget(edBackgroundStylingLimit, row++, 2);
    grid->addWidget(cbDetectUTF8, row++, 0, 1, 4);
    grid->addWidget(buddyLabel(QStringLiteral("Neue Dateien – Kodierung:"), cbNewFileEncoding), row, 0);
    grid->addWidget(cbNewFileEncoding, row, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Zeilenumbruch:"), cbNewFileLineBreak), row, 2);
    grid->addWidget(cbNewFileLineBreak, row++, 3);
    grid->addWidget(cbMonitorClipboard, row++, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *gutter = new QGroupBox(QStringLiteral("Zeilennummern- und Positionsmarken-Leiste"), page);
    cbLeiste = checkBox(gutter, "cbLeiste", QStringLiteral("&Leiste anzeigen"));
    cbZeilennummern = checkBox(gutter, "cbZeilennummern", QStringLiteral("&Zeilennummern anzeigen"));
    cbZeilenNummernMod5 = checkBox(gutter, "cbZeilenNummernMod5", QStringLiteral("Nur jede fünfte Zeile nummerieren"));
    txFarbeLeiste = new QLabel(QStringLiteral("Hintergrundfarbe:"), gutter);
    cpFarbeLeiste = colorButton(gutter, "cpFarbeLeiste");
    // clicked comes from the user and not from setChecked, so loading does not run the rule;
    // loadControls calls updateGutterControls itself once both boxes are set.
    connect(cbLeiste, &QCheckBox::clicked, this, &TwOptions::updateGutterControls);
    connect(cbZeilennummern, &QCheckBox::clicked, this, &TwOptions::updateGutterControls);
    auto *gutterGrid = new QGridLayout(gutter);
    gutterGrid->addWidget(cbLeiste, 0, 0);
    gutterGrid->addWidget(txFarbeLeiste, 0, 1);
    gutterGrid->addWidget(cpFarbeLeiste, 0, 2);
    gutterGrid->addWidget(cbZeilennummern, 1, 0);
    gutterGrid->addWidget(cbZeilenNummernMod5, 2, 0, 1, 3);
    gutterGrid->setColumnStretch(0, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(editor);
    layout->addWidget(gutter);
    layout->addStretch(1);
    return page;
}

QWidget *TwOptions::createFilterPage()
{
    auto *page = new QWidget(this);
    auto *group = new QGroupBox(QStringLiteral("Datei-Filter und Syntaxhervorhebung"), page);
    lbFilters = new QListWidget(group);
    lbFilters->setObjectName(QStringLiteral("lbFilters"));
    const QList<THighlighter *> &list = FHighlighters.Highlighters();
    for (int i = 0; i < list.size(); ++i) {
        auto *item = new QListWidgetItem(list[i]->displayName(), lbFilters);
        // The component name is the key under which the filter's state is read and stored; the
        // display name serves only for the list.
        item->setData(Qt::UserRole, list[i]->componentName());
        // The first highlighter's entry is not enabled, so it appears ticked and greyed and cannot
        // be switched off. The loops in Execute, loadControls and values start at 1 to leave it
        // out.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | (i == 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled));
        // Needed for the check box to appear at all: a list item without a check state shows none,
        // even with the checkable flag.
        item->setCheckState(Qt::Checked);
    }
    cbUserDefinedColors = checkBox(group, "cbUserDefinedColors", QStringLiteral("Eigene Farben &verwenden"));
    connect(cbUserDefinedColors, &QCheckBox::toggled, this, &TwOptions::updateColorEditor);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(lbFilters, 1);
    layout->addWidget(cbUserDefinedColors);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    return page;
}

QWidget *TwOptions::createColorsPage()
{
    auto *page = new QWidget(this);
    gbColors = new QGroupBox(QStringLiteral("Farben"), page);
    gbColors->setObjectName(QStringLiteral("gbColors"));
    cbHighLighters = new QComboBox(gbColors);
    cbHighLighters->setObjectName(QStringLiteral("cbHighLighters"));
    // The entries must stay in the order of the highlighter list, since the position in the combo
    // box is passed to GetHighlighter.
    for (THighlighter *h : FHighlighters.Highlighters())
        cbHighLighters->addItem(h->displayName());
    lbElements = new QListWidget(gbColors);
    lbElements->setObjectName(QStringLiteral("lbElements"));
    cgColors = new TzvColorGrid(gbColors);
    cgColors->setObjectName(QStringLiteral("cgColors"));
    cbTextBold = checkBox(gbColors, "cbTextBold", QStringLiteral("Fe&tt"));
    cbTextItalics = checkBox(gbColors, "cbTextItalics", QStringLiteral("&Kursiv"));
    cbTextUnderline = checkBox(gbColors, "cbTextUnderline", QStringLiteral("&Unterstrichen"));
    edSample = new TZevrinSynEdit(gbColors);
    edSample->setObjectName(QStringLiteral("edSample"));
    edSample->setMinimumSize(377, 145);
    // The sample starts from default editor settings, not from those on the Editor page, and goes
    // without gutter and right edge so that the small area is left to the text.
    EditorSettings sampleLook;
    sampleLook.gutter = false;
    sampleLook.rightEdge = 0;
    edSample->applySettings(sampleLook);

    connect(cbHighLighters, &QComboBox::currentIndexChanged, this, &TwOptions::chooseHighlighter);
    // Clearing the list also fires this signal. chooseElement then finds no current item and
    // returns without touching the controls.
    connect(lbElements, &QListWidget::currentRowChanged, this, &TwOptions::chooseElement);
    // The two flags say which colour was clicked. Without them a click on the foreground would
    // also write the background mark, which may merely stand in for clNone.
    connect(cgColors, &TzvColorGrid::foregroundClicked, this, [this] { applyElementEdit(true, false); });
    connect(cgColors, &TzvColorGrid::backgroundClicked, this, [this] { applyElementEdit(false, true); });
    // Uses clicked rather than toggled, so the setChecked calls in chooseElement do not count as
    // edits. Both flags are false because a style change must leave the colours alone.
    for (QCheckBox *box : {cbTextBold, cbTextItalics, cbTextUnderline})
        connect(box, &QCheckBox::clicked, this, [this] { applyElementEdit(false, false); });

    auto *styles = new QVBoxLayout;
    styles->addWidget(new QLabel(QStringLiteral("Textattribute:"), gbColors));
    styles->addWidget(cbTextBold);
    styles->addWidget(cbTextItalics);
    styles->addWidget(cbTextUnderline);
    styles->addStretch(1);
    auto *colorColumn = new QVBoxLayout;
    colorColumn->addWidget(buddyLabel(QStringLiteral("Far&be"), cgColors));
    colorColumn->addWidget(cgColors);
    colorColumn->addStretch(1);
    auto *elementColumn = new QVBoxLayout;
    elementColumn->addWidget(buddyLabel(QStringLiteral("Ele&ment"), lbElements));
    elementColumn->addWidget(lbElements, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(elementColumn, 1);
    middle->addLayout(colorColumn);
    middle->addLayout(styles);
    auto *schemeRow = new QHBoxLayout;
    schemeRow->addWidget(buddyLabel(QStringLiteral("S&yntaxschema:"), cbHighLighters));
    schemeRow->addWidget(cbHighLighters, 1);

    auto *layout = new QVBoxLayout(gbColors);
    layout->addLayout(schemeRow);
    layout->addLayout(middle, 1);
    layout->addWidget(edSample, 1);
    txColorsDisabled = new QLabel(QStringLiteral("Die Farben lassen sich erst ändern, wenn auf der Seite "
                                                 "\"Filter\" die Option \"Eigene Farben verwenden\" "
                                                 "eingeschaltet ist."),
                                  page);
    txColorsDisabled->setObjectName(QStringLiteral("txColorsDisabled"));
    txColorsDisabled->setWordWrap(true);
    auto *pageLayout = new QVBoxLayout(page);
    // The note sits beside the group, not in it, since a disabled group would grey it out just
    // when it has to be read.
    pageLayout->addWidget(txColorsDisabled);
    pageLayout->addWidget(gbColors);
    return page;
}

QWidget *TwOptions::createConverterPage()
{
    auto *page = new QWidget(this);
    auto *group = new QGroupBox(QStringLiteral("HTML-Konverter"), page);
    cbHTMLConverter = checkBox(group, "cbHTMLConverter",
                               QStringLiteral("HTML-Konverter beim Öffnen und Speichern verwenden"));
    edHTMLConverterExtensions = new QLineEdit(group);
    edHTMLConverterExtensions->setObjectName(QStringLiteral("edHTMLConverterExtensions"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(cbHTMLConverter);
    layout->addWidget(buddyLabel(QStringLiteral("Dateiwerweiterungen:"), edHTMLConverterExtensions));
    layout->addWidget(edHTMLConverterExtensions);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addStretch(1);
    return page;
}

// ---- Loading and saving ----

bool TwOptions::Execute()
{
    QStringList components;
    const QList<THighlighter *> &list = FHighlighters.Highlighters();
    // Starts at 1 because the first highlighter is not a filter the user can switch, so no state
    // is read for it.
    for (int i = 1; i < list.size(); ++i)
        components.append(list[i]->componentName());
    // This is the baseline for the whole run: values() starts from it, save compares with it, and
    // a font left unchanged takes its stored name from it.
    FLoaded = TOptionsValues::read(&FIni, components);
    loadControls(FLoaded);
    // Emptied before the dialog runs, so after a cancel or a failed write it does not still hold
    // the result of an earlier run.
    FWritten.clear();
    if (ExecModal(*this) != QDialog::Accepted) {
        // Colour edits are already in the shared highlighters and have to be taken back. The other
        // settings need no undo, as they exist only in the controls until save.
        restoreColors();
        return false;
    }
    save();
    // True means that OK was pressed. Write errors are reported by save and do not change the
    // result.
    return true;
}

void TwOptions::loadControls(const TOptionsValues &v)
{
    cbExtendedSearch->setChecked(v.extendedSearch);
    cbSaveDesktop->setChecked(v.saveDesktop);
    cbSaveWindowPos->setChecked(v.saveWindowPos);
    cbDeleteBeforeSave->setChecked(v.deleteBeforeSave);
    cbMultipleFileManagerTabs->setChecked(v.multipleFileManagerTabs);
    cbSingleInstance->setChecked(v.singleInstance);
    // A theme this system lacks stays selected, so OK does not change it.
    if (cbTbxTheme->findData(v.theme) < 0)
        cbTbxTheme->addItem(v.theme, v.theme);
    cbTbxTheme->setCurrentIndex(cbTbxTheme->findData(v.theme));
    for (QButtonGroup *group : {rgFileBrowserDoubleClick, rgBackup}) {
        const int index = group == rgBackup ? v.backupFiles : v.fileManagerDblClick;
        // A stored number without a button checks nothing. In a fresh dialog checkedId then stays
        // -1, and values() starts from the loaded number instead of inventing a choice.
        if (QAbstractButton *button = group->button(index))
            button->setChecked(true);
    }

    const EditorSettings &e = v.editor;
    // Keeps the name the list shows, which may differ from the stored one; values() needs it to
    // tell an untouched list from a new choice.
    FShownAnsiFont = showFamily(fcbSchriftWindows, e.ansiFont);
    FShownOemFont = showFamily(fcbSchriftOEM, e.oemFont);
    edSchriftWindows->setValue(e.ansiFontSize);
    edSchriftOEM->setValue(e.oemFontSize);
    cpFarbeSchrift->setColorNumber(e.foreground);
    cpFarbeHintergrund->setColorNumber(e.background);
    edTabBreite->setValue(e.tabWidth);
    cbWordWrap->setChecked(e.wordWrap);
    cbFolding->setChecked(e.folding);
    // One stored number holds both facts: clNone means no active-line colour, any other number is
    // the colour itself.
    const bool activeLine = e.activeLine != zv::DelphiColor::clNone;
    cbActiveLineColor->setChecked(activeLine);
    // With the option off, the button starts from the background colour, so ticking the box yields
    // a real colour and not clNone again.
    cpActiveLineColor->setColorNumber(activeLine ? e.activeLine : e.background);
    // Set directly as well, because toggled fires only on a change: a new box is unticked, so
    // loading "off" would send no signal and leave the button enabled.
    cpActiveLineColor->setEnabled(activeLine);
    cpRightEdgeColor->setColorNumber(e.rightEdgeColor);
    edRightEdge->setValue(e.rightEdge);
    edBackgroundStylingLimit->setValue(v.backgroundStylingLimitMB);
    cbDetectUTF8->setChecked(v.detectUtf8);
    // The ANSI item names the code page the settings file asks for.
    const int ansiCodepage =
        zv::CodePage::byNumberOr(zv::DocumentSettings::read(FIni).ansiCodepage, zv::CodePage::windows1252())
            .number();
    // Emptied first, so a second loading does not add the entries twice. This also resets the
    // selection, which is why the index is set after the loop.
    cbNewFileEncoding->clear();
    for (const zv::TextEncoding encoding : zv::kNewFileEncodingChoices)
        cbNewFileEncoding->addItem(zv::encodingDisplayName(encoding, false, ansiCodepage));
    cbNewFileEncoding->setCurrentIndex(v.newFileEncoding);
    cbNewFileLineBreak->setCurrentIndex(v.newFileLineBreak);
    cbMonitorClipboard->setChecked(v.monitorClipboard);
    cbLeiste->setChecked(e.gutter);
    cbZeilennummern->setChecked(e.showLineNumbers);
    cbZeilenNummernMod5->setChecked(e.showLineNumbersMod5);
    cpFarbeLeiste->setColorNumber(e.gutterColor);

    for (int i = 1; i < lbFilters->count(); ++i) {
        QListWidgetItem *item = lbFilters->item(i);
        // A filter the settings do not mention counts as switched on.
        const bool on = v.filters.value(item->data(Qt::UserRole).toString(), true);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    cbUserDefinedColors->setChecked(v.userDefinedColors);

    cbHTMLConverter->setChecked(v.htmlConverter);
    edHTMLConverterExtensions->setText(v.htmlConverterExtensions);

    // Both rules are applied by hand at the end. The gutter boxes react to clicks only, and
    // setChecked on the colours box sends nothing when the state stays the same.
    updateGutterControls();
    updateColorEditor();
}

TOptionsValues TwOptions::values() const
{
    // Starts from the loaded values, so a setting without a control on these pages, or without a
    // valid selection, passes through unchanged.
    TOptionsValues v = FLoaded;
    v.extendedSearch = cbExtendedSearch->isChecked();
    v.saveDesktop = cbSaveDesktop->isChecked();
    v.saveWindowPos = cbSaveWindowPos->isChecked();
    v.deleteBeforeSave = cbDeleteBeforeSave->isChecked();
    v.multipleFileManagerTabs = cbMultipleFileManagerTabs->isChecked();
    v.singleInstance = cbSingleInstance->isChecked();
    if (cbTbxTheme->currentIndex() >= 0)
        v.theme = cbTbxTheme->currentData().toString();
    if (rgFileBrowserDoubleClick->checkedId() >= 0)
        v.fileManagerDblClick = rgFileBrowserDoubleClick->checkedId();
    if (rgBackup->checkedId() >= 0)
        v.backupFiles = rgBackup->checkedId();

    EditorSettings &e = v.editor;
    // A font list that still shows what it showed when loaded keeps the
    // stored name, also where that font is not installed here.
    const QString ansi = fcbSchriftWindows->currentFont().family();
    const QString oem = fcbSchriftOEM->currentFont().family();
    // With an uninstalled "Foo" stored, the list may show DejaVu Sans Mono. If it still shows that
    // on OK, "Foo" is kept; if the user picked another family, that name is stored. Without the
    // comparison, pressing OK would replace the stored font.
    e.ansiFont = ansi == FShownAnsiFont ? FLoaded.editor.ansiFont : ansi;
    e.oemFont = oem == FShownOemFont ? FLoaded.editor.oemFont : oem;
    e.ansiFontSize = edSchriftWindows->value();
    e.oemFontSize = edSchriftOEM->value();
    e.foreground = cpFarbeSchrift->colorNumber();
    e.background = cpFarbeHintergrund->colorNumber();
    e.tabWidth = edTabBreite->value();
    e.wordWrap = cbWordWrap->isChecked();
    e.folding = cbFolding->isChecked();
    // The reverse of loading: an unticked box stores clNone, whatever colour the disabled button
    // still shows.
    e.activeLine = cbActiveLineColor->isChecked() ? cpActiveLineColor->colorNumber() : zv::DelphiColor::clNone;
    e.rightEdgeColor = cpRightEdgeColor->colorNumber();
    e.rightEdge = edRightEdge->value();
    e.gutter = cbLeiste->isChecked();
    e.showLineNumbers = cbZeilennummern->isChecked();
    e.showLineNumbersMod5 = cbZeilenNummernMod5->isChecked();
    e.gutterColor = cpFarbeLeiste->colorNumber();
    v.backgroundStylingLimitMB = edBackgroundStylingLimit->value();
    v.detectUtf8 = cbDetectUTF8->isChecked();
    v.newFileEncoding = cbNewFileEncoding->currentIndex();
    v.newFileLineBreak = cbNewFileLineBreak->currentIndex();
    v.monitorClipboard = cbMonitorClipboard->isChecked();

    for (int i = 1; i < lbFilters->count(); ++i) {
        const QListWidgetItem *item = lbFilters->item(i);
        // Overwrites the entries of the listed filters; other names already in the loaded map stay
        // in it.
        v.filters.insert(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    }
    v.userDefinedColors = cbUserDefinedColors->isChecked();
    v.htmlConverter = cbHTMLConverter->isChecked();
    v.htmlConverterExtensions = edHTMLConverterExtensions->text();
    // Runs last so that it works on the values just taken from the controls, not on the loaded
    // ones.
    v.bound();
    return v;
}

void TwOptions::save()
{
    const TOptionsValues v = values();
    try {
        // Gets the loaded values as the baseline for finding changes. If it throws, the assignment
        // does not happen and FWritten stays empty from Execute.
        FWritten = v.writeChanges(FIni, FLoaded);
    } catch (const EIniFileError &error) {
        // A failed write does not end the saving: the colours are still handled and applied is
        // still sent, so the choice can take effect although the settings file was not written.
        MessageDialog(QStringLiteral("Einstellungen nicht gespeichert"), error.message(), mtError, mbOKOnly);
    }
    if (v.userDefinedColors) {
        // Colours go to their files when they changed, or when the user
        // has just chosen own colours.
        if (colorsEdited() || !FLoaded.userDefinedColors) {
            // Example: the box was off when loaded and is now on, with no colour touched.
            // colorsEdited is false but the second condition holds, so the files are written. If
            // the box was already on and nothing was edited, they are left alone.
            const QStringList failed = FHighlighters.SaveFilters();
            if (!failed.isEmpty()) {
                MessageDialog(QStringLiteral("Farben nicht gespeichert"),
                              QStringLiteral("Diese Dateien konnten nicht geschrieben werden:\n")
                                  + failed.join(u'\n'),
                              mtError, mbOKOnly);
            }
        }
    } else {
        // Someone may tick the box, edit colours and untick it again before OK. Those edits are
        // already in the highlighters and are dropped here.
        restoreColors();
    }
    // Comes last, when the highlighters hold their final colours, and is sent after each OK, even
    // if no value changed.
    emit applied(v);
}

// ---- Enabling rules ----

void TwOptions::updateGutterControls()
{
    // Disabling a box does not untick it. The line-number choices survive switching the gutter
    // off, and values() still stores them.
    const bool gutter = cbLeiste->isChecked();
    cbZeilennummern->setEnabled(gutter);
    txFarbeLeiste->setEnabled(gutter);
    cpFarbeLeiste->setEnabled(gutter);
    // Depends on both boxes: with the gutter off it is greyed even though line numbers are still
    // ticked.
    cbZeilenNummernMod5->setEnabled(gutter && cbZeilennummern->isChecked());
}

void TwOptions::updateColorEditor()
{
    // Locks the controls only. Colours edited before the box was unticked stay in the highlighters
    // until save or a cancel restores them.
    gbColors->setEnabled(cbUserDefinedColors->isChecked());
    txColorsDisabled->setHidden(cbUserDefinedColors->isChecked());
}

// ---- Colour editor ----

THighlighter *TwOptions::currentHighlighter() const
{
    // The result can be null, so the callers test it before use.
    return FHighlighters.GetHighlighter(cbHighLighters->currentIndex());
}

int TwOptions::currentAttribute() const
{
    const THighlighter *h = currentHighlighter();
    const QListWidgetItem *item = lbElements->currentItem();
    // Looks the element up by storage name, not by row, because chooseHighlighter skips attributes
    // without a name. With attributes A, unnamed, B, the element B is in row 1 but has index 2.
    // Returns -1 when there is no highlighter or no selected element.
    return h && item ? h->attributeIndex(item->data(Qt::UserRole).toString()) : -1;
}

void TwOptions::chooseHighlighter(int index)
{
    THighlighter *h = FHighlighters.GetHighlighter(index);
    // Cleared before the null test, so an index without a highlighter leaves an empty list and not
    // the elements of the previous scheme.
    lbElements->clear();
    if (!h)
        return;
    edSample->setHighlighter(h);
    for (const SynAttributeStyle &a : h->attributes()) {
        // An attribute without a storage name could not be found again by currentAttribute, so it
        // is not offered.
        if (!a.storageName.isEmpty()) {
            auto *item = new QListWidgetItem(elementDisplayName(a.storageName), lbElements);
            item->setData(Qt::UserRole, a.storageName);
        }
    }
    // The sample text is chosen by component name, so it belongs to the scheme just set. It is
    // passed on as UTF-8 bytes.
    edSample->setTextBytes(highlighterSample(h->componentName()).toUtf8());
}

void TwOptions::chooseElement()
{
    const THighlighter *h = currentHighlighter();
    const int index = currentAttribute();
    if (!h || index < 0)
        return;
    const SynAttributeStyle &a = h->attributes()[index];
    // While this is set, applyElementEdit returns at once, so half-filled controls cannot be
    // written back as an edit.
    FLoadingElement = true;
    // clNone is shown as black for the foreground and white for the background. Other colours are
    // looked up: 0x0000FF marks cell 9, while 0x123456 is not in the grid, gives -1 and shows no
    // mark.
    cgColors->setForegroundIndex(a.foreground == zv::DelphiColor::clNone ? 0 : TzvColorGrid::indexOf(a.foreground));
    cgColors->setBackgroundIndex(a.background == zv::DelphiColor::clNone ? 15 : TzvColorGrid::indexOf(a.background));
    // style is a set of bits, and each box shows one of them.
    cbTextBold->setChecked(a.style & SynAttributeStyle::kBold);
    cbTextItalics->setChecked(a.style & SynAttributeStyle::kItalic);
    cbTextUnderline->setChecked(a.style & SynAttributeStyle::kUnderline);
    FLoadingElement = false;
}

void TwOptions::applyElementEdit(bool foregroundTouched, bool backgroundTouched)
{
    THighlighter *h = currentHighlighter();
    const int index = currentAttribute();
    // Also covers a click on the grid or a style box before an element was selected; there is
    // nothing to change then.
    if (FLoadingElement || !h || index < 0)
        return;
    SynAttributeStyle a = h->attributes()[index];
    // A colour the user did not click keeps its number, so a style change
    // alone never turns "the editor's colour" (clNone) into black or white.
    const auto &colors = TzvColorGrid::standardColors();
    // The grid has set its mark before sending the signal, so the index read here is the clicked
    // cell: a left click on cell 9 stores 0x0000FF and leaves the background number as it was.
    if (foregroundTouched && cgColors->foregroundIndex() >= 0)
        a.foreground = colors[size_t(cgColors->foregroundIndex())];
    if (backgroundTouched && cgColors->backgroundIndex() >= 0)
        a.background = colors[size_t(cgColors->backgroundIndex())];
    // The style is built anew from the three boxes, so an unticked box clears its bit without a
    // separate step.
    a.style = (cbTextBold->isChecked() ? SynAttributeStyle::kBold : 0)
              | (cbTextItalics->isChecked() ? SynAttributeStyle::kItalic : 0)
              | (cbTextUnderline->isChecked() ? SynAttributeStyle::kUnderline : 0);
    // Takes effect in the shared highlighter at once, not on OK. That is why a cancel has to call
    // restoreColors.
    h->setAttribute(index, a);
}

bool TwOptions::colorsEdited() const
{
    const QList<THighlighter *> &list = FHighlighters.Highlighters();
    for (int i = 0; i < list.size() && i < FColorSnapshot.size(); ++i) {
        // Compares contents, so a colour that was changed and then changed back does not count as
        // an edit.
        if (list[i]->attributes() != FColorSnapshot[i])
            return true;
    }
    return false;
}

void TwOptions::restoreColors()
{
    const QList<THighlighter *> &list = FHighlighters.Highlighters();
    // The double limit keeps the index inside both lists should their lengths differ.
    for (int i = 0; i < list.size() && i < FColorSnapshot.size(); ++i) {
        const QList<SynAttributeStyle> &saved = FColorSnapshot[i];
        // Writes back each saved attribute without checking whether it changed, so this also works
        // when nothing was edited. The attribute positions must still be those of the snapshot.
        for (int a = 0; a < saved.size(); ++a)
            list[i]->setAttribute(a, saved[a]);
    }
}
