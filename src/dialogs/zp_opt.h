#pragma once
// The options dialog "Einstellungen": five pages over the settings file and
// the colour editor of the highlighters.
//
// Invariants:
// - Controls are loaded from the settings file when Execute starts; the file
//   is written only on OK, and only the keys whose value changed.
// - Colour edits act on the shared highlighters at once (every editor shows
//   them). OK with "Eigene Farben verwenden" keeps and saves them; Cancel,
//   or OK without that box, puts back every colour as it was when the
//   dialog opened.

#include "zl_forms.h"
#include "zp_opt_values.h"
#include "syn_file.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class TdmEditModule;
class THighlighter;
class TZevrinSynEdit;
class TzvColorButton;
class TzvColorGrid;
class TzvIniFile;

class TwOptions : public TZevrinDialog
{
    Q_OBJECT
public:
    TwOptions(TzvIniFile &ini, TdmEditModule &highlighters, QWidget *parent = nullptr);
    ~TwOptions() override;

    // Loads, shows modally, saves on OK. True when OK was pressed.
    bool Execute();

    // The values as the controls show them (bounded).
    TOptionsValues values() const;
    // The keys the last OK wrote ("Section/Key").
    QStringList writtenKeys() const { return FWritten; }

    // The theme names offered: "Default" first, then the styles of Qt.
    static QStringList themeNames();

    QTabWidget *pcOptions = nullptr;
    // Allgemein
    QCheckBox *cbExtendedSearch = nullptr;
    QCheckBox *cbSaveDesktop = nullptr;
    QCheckBox *cbSaveWindowPos = nullptr;
    QCheckBox *cbDeleteBeforeSave = nullptr;
    QCheckBox *cbMultipleFileManagerTabs = nullptr;
    QCheckBox *cbSingleInstance = nullptr;
    QComboBox *cbTbxTheme = nullptr;
    QButtonGroup *rgFileBrowserDoubleClick = nullptr;
    QButtonGroup *rgBackup = nullptr;
    // Editor
    QFontComboBox *fcbSchriftWindows = nullptr;
    QSpinBox *edSchriftWindows = nullptr;
    QFontComboBox *fcbSchriftOEM = nullptr;
    QSpinBox *edSchriftOEM = nullptr;
    TzvColorButton *cpFarbeSchrift = nullptr;
    TzvColorButton *cpFarbeHintergrund = nullptr;
    QSpinBox *edTabBreite = nullptr;
    QCheckBox *cbWordWrap = nullptr;
    QCheckBox *cbFolding = nullptr;
    QCheckBox *cbActiveLineColor = nullptr;
    TzvColorButton *cpActiveLineColor = nullptr;
    TzvColorButton *cpRightEdgeColor = nullptr;
    QSpinBox *edRightEdge = nullptr;
    QSpinBox *edBackgroundStylingLimit = nullptr;
    QCheckBox *cbDetectUTF8 = nullptr;
    QComboBox *cbNewFileEncoding = nullptr;
    QComboBox *cbNewFileLineBreak = nullptr;
    QCheckBox *cbMonitorClipboard = nullptr;
    QCheckBox *cbLeiste = nullptr;
    QCheckBox *cbZeilennummern = nullptr;
    QCheckBox *cbZeilenNummernMod5 = nullptr;
    QLabel *txFarbeLeiste = nullptr;
    // On the page "Farben" while the colour editor is greyed: why.
    QLabel *txColorsDisabled = nullptr;
    TzvColorButton *cpFarbeLeiste = nullptr;
    // Filter
    QListWidget *lbFilters = nullptr;
    QCheckBox *cbUserDefinedColors = nullptr;
    // Farben
    QGroupBox *gbColors = nullptr;
    QComboBox *cbHighLighters = nullptr;
    QListWidget *lbElements = nullptr;
    TzvColorGrid *cgColors = nullptr;
    QCheckBox *cbTextBold = nullptr;
    QCheckBox *cbTextItalics = nullptr;
    QCheckBox *cbTextUnderline = nullptr;
    TZevrinSynEdit *edSample = nullptr;
    // Konverter
    QCheckBox *cbHTMLConverter = nullptr;
    QLineEdit *edHTMLConverterExtensions = nullptr;

signals:
    // OK wrote the settings: open editors and the window take them over.
    void applied(const TOptionsValues &values);

private:
    QWidget *createGeneralPage();
    QWidget *createEditorPage();
    QWidget *createFilterPage();
    QWidget *createColorsPage();
    QWidget *createConverterPage();

    void loadControls(const TOptionsValues &v);
    void save();
    void updateGutterControls();
    void updateColorEditor();
    void chooseHighlighter(int index);
    void chooseElement();
    void applyElementEdit(bool foregroundTouched, bool backgroundTouched);
    THighlighter *currentHighlighter() const;
    int currentAttribute() const;
    bool colorsEdited() const;
    void restoreColors();

    TzvIniFile &FIni;
    TdmEditModule &FHighlighters;
    TOptionsValues FLoaded;
    QString FShownAnsiFont;
    QString FShownOemFont;
    QList<QList<SynAttributeStyle>> FColorSnapshot;
    QStringList FWritten;
    bool FLoadingElement = false;
};
