/*
 * Builds the find-in-files pane and drives a search from the typed criteria to the previewed
 * match. StartSearch copies the fields into the engine's criteria and runs it; the engine's
 * callbacks fill the result model, and searchFinish flushes it and reports the totals. Selecting a
 * row reads that file on a pool thread, and applyPreview shows it with the first match of the
 * phrase. A generation counter discards previews that a newer selection or search has overtaken,
 * and the engine's busy state blocks a second search and sorting while one runs.
 */
#include "zp_ffind.h"

#include "codepage.h"
#include "file_reader.h"
#include "found_files_model.h"
#include "native_path.h"
#include "regex_pattern.h"
#include "text_codec.h"
#include "zl_filedialog.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace zv::findfiles {

namespace {

// Midnight of the day, so that FillCriteria can add a timeValue to it to get a moment within that
// day.
TDateTime dateValue(const QDate &date)
{
    return DateTimeFromQDateTime(QDateTime(date, QTime(0, 0)));
}

// The time as a fraction of a day: 06:00 is 21,600,000 ms of 86,400,000, which gives 0.25.
TDateTime timeValue(const QTime &time)
{
    return double(time.msecsSinceStartOfDay()) / 86400000.0;
}

// The box has no parent yet; it gets one when its layout is installed on a widget, which then owns
// it.
QCheckBox *checkBox(const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption);
    box->setChecked(checked);
    return box;
}

} // namespace

TfrFileFinder::TfrFileFinder(QWidget *parent)
    : QWidget(parent)
    , engine_(std::make_unique<TFindFile>())
{
    // The widgets must exist before wireEngine, whose handlers write to them, and before the
    // actions are disabled. The status text set at the end reaches no listener, since nobody can
    // connect during construction; it only sets the stored text.
    buildUi();
    wireEngine();
    acOpenInNewTab_->setEnabled(false);
    acCopyToFilePanel_->setEnabled(false);
    setStatusText(QString());
}

TfrFileFinder::~TfrFileFinder()
{
    // Before the widgets the handlers write to: aborts and waits.
    engine_.reset();
}

// The pages are built before the connections at the end because those use fields that
// buildNamePage creates. Likewise the list gets its model before its selectionModel is connected,
// since setModel installs a new selection model and a connection to an earlier one would not
// follow.
void TfrFileFinder::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acExpandCollapseCriteria_ = toolBar_->addAction(QStringLiteral("Suchkriterien"));
    acExpandCollapseCriteria_->setObjectName(QStringLiteral("acExpandCollapseCriteria"));
    acExpandCollapseCriteria_->setCheckable(true);
    acExpandPreview_ = toolBar_->addAction(QStringLiteral("Vorschau"));
    acExpandPreview_->setObjectName(QStringLiteral("acExpandPreview"));
    acExpandPreview_->setCheckable(true);
    acOpenInNewTab_ = toolBar_->addAction(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Öffnen"));
    acOpenInNewTab_->setObjectName(QStringLiteral("acOpenInNewTab"));
    acCopyToFilePanel_ = toolBar_->addAction(QStringLiteral("Dateiablage"));
    acCopyToFilePanel_->setObjectName(QStringLiteral("acCopyToFilePanel"));
    acCopyToFilePanel_->setToolTip(QStringLiteral("Kopiert die gefundenen Dateinamen in die Dateiablage"));
    acCopyToFilePanel_->setStatusTip(acCopyToFilePanel_->toolTip());
    layout->addWidget(toolBar_);

    pnSearchCriteria_ = new QWidget(this);
    pnSearchCriteria_->setObjectName(QStringLiteral("pnSearchCriteria"));
    auto *criteriaLayout = new QHBoxLayout(pnSearchCriteria_);
    pages_ = new QTabWidget(pnSearchCriteria_);
    pages_->addTab(buildNamePage(), QStringLiteral("Name && Ort"));
    pages_->addTab(buildDatePage(), QStringLiteral("Datum && Zeit"));
    pages_->addTab(buildAdvancedPage(), QStringLiteral("Erweitert"));
    criteriaLayout->addWidget(pages_, 1);

    auto *buttons = new QVBoxLayout;
    btFind_ = new QPushButton(QStringLiteral("Suchen"));
    btFind_->setObjectName(QStringLiteral("btFind"));
    btFind_->setDefault(true);
    btStop_ = new QPushButton(QStringLiteral("Anhalten"));
    btStop_->setObjectName(QStringLiteral("btStop"));
    btStop_->setEnabled(false);
    cbThreaded_ = checkBox(QStringLiteral("Suche im Hintergrund"), true);
    cbThreaded_->setObjectName(QStringLiteral("cbThreaded"));
    animation_ = new QProgressBar;
    animation_->setRange(0, 1);
    animation_->setTextVisible(false);
    animation_->setMaximumHeight(animation_->fontMetrics().height());
    buttons->addWidget(btFind_);
    buttons->addWidget(btStop_);
    buttons->addWidget(cbThreaded_);
    buttons->addWidget(animation_);
    buttons->addStretch();
    criteriaLayout->addLayout(buttons);
    layout->addWidget(pnSearchCriteria_);

    splitter_ = new QSplitter(Qt::Vertical, this);
    model_ = new FoundFilesModel(this);
    lvFoundFiles_ = new QTreeView(splitter_);
    lvFoundFiles_->setObjectName(QStringLiteral("lvFoundFiles"));
    lvFoundFiles_->setModel(model_);
    lvFoundFiles_->setRootIsDecorated(false);
    // Spares the view from measuring each row, which counts when a search returns very many.
    lvFoundFiles_->setUniformRowHeights(true);
    lvFoundFiles_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFoundFiles_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFoundFiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFoundFiles_->setAllColumnsShowFocus(true);
    // One width per model column, in column order; a column added to the model needs an entry
    // here. Each is scaled by the real font: with an average character width of 7, 303 becomes 303
    // * 7 / 6 = 353 pixels.
    const int widths[] = {100, 303, 60, 120};
    const int charWidth = lvFoundFiles_->fontMetrics().averageCharWidth();
    for (int c = 0; c < FoundFilesModel::ColumnCount; ++c)
        lvFoundFiles_->setColumnWidth(c, widths[c] * charWidth / 6); // 96-dpi pixels of an 8-point font
    lvFoundFiles_->header()->setSectionsClickable(true);
    lvFoundFiles_->header()->setSortIndicatorShown(false);
    lvFoundFiles_->installEventFilter(this);

    edSearchPreview_ = new TZevrinSynEdit(splitter_);
    edSearchPreview_->setObjectName(QStringLiteral("edSearchPreview"));
    edSearchPreview_->setReadOnly(true);
    edSearchPreview_->setVisible(false);
    splitter_->addWidget(lvFoundFiles_);
    splitter_->addWidget(edSearchPreview_);
    layout->addWidget(splitter_, 1);

    // The check marks must agree with what is visible at the start, because later code reads them
    // to decide whether to call trigger(), which flips them.
    acExpandCollapseCriteria_->setChecked(true);
    acExpandPreview_->setChecked(false);

    // Connected to triggered, not toggled: setChecked does not emit triggered, so the slots can
    // set the check mark themselves without being called again.
    connect(acExpandCollapseCriteria_, &QAction::triggered, this, &TfrFileFinder::setCriteriaVisible);
    connect(acExpandPreview_, &QAction::triggered, this, &TfrFileFinder::setPreviewVisible);
    connect(acOpenInNewTab_, &QAction::triggered, this, &TfrFileFinder::OpenSelected);
    connect(acCopyToFilePanel_, &QAction::triggered, this, &TfrFileFinder::CopyToFilePanel);
    connect(btFind_, &QPushButton::clicked, this, &TfrFileFinder::StartSearch);
    connect(btStop_, &QPushButton::clicked, this, &TfrFileFinder::StopSearch);
    connect(btBrowse_, &QPushButton::clicked, this, &TfrFileFinder::browseFolder);
    // "Suchen" is the default button: Enter in a criteria field starts the
    // search (a frame has no dialog to do that for it).
    for (QLineEdit *field : {edFilename_, edPhrase_, edLocation_->lineEdit()})
        connect(field, &QLineEdit::returnPressed, this, &TfrFileFinder::StartSearch);
    // Giving the focus to the whole pane puts the cursor in the phrase field.
    setFocusProxy(edPhrase_);
    connect(lvFoundFiles_, &QTreeView::doubleClicked, this, &TfrFileFinder::OpenSelected);
    connect(lvFoundFiles_->header(), &QHeaderView::sectionClicked, this, &TfrFileFinder::sortByColumn);
    connect(lvFoundFiles_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrFileFinder::showSelectedInPreview);
}

// Makes the page without a parent; addTab in buildUi takes it over. The fields created here are
// the ones that FillCriteria, FindNextMatch and OpenSelected read later.
QWidget *TfrFileFinder::buildNamePage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    edFilename_ = new QLineEdit(QStringLiteral("*.txt"));
    edFilename_->setObjectName(QStringLiteral("edFilename"));
    edPhrase_ = new QLineEdit;
    edPhrase_->setObjectName(QStringLiteral("edPhrase"));
    cbWholeWord_ = checkBox(QStringLiteral("Nur ganze Wörter"), false);
    cbIgnoreCase_ = checkBox(QStringLiteral("Groß-/Kleinschreibung ignorieren"), true);
    cbRegex_ = checkBox(QStringLiteral("Reguläre Ausdrücke"), false);
    cbRegex_->setObjectName(QStringLiteral("cbRegex"));
    edLocation_ = new QComboBox;
    edLocation_->setObjectName(QStringLiteral("edLocation"));
    edLocation_->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to the list, which is meant
    // to hold just the entries from SetLocationHistory.
    edLocation_->setInsertPolicy(QComboBox::NoInsert);
    edLocation_->setEditText(QDir::toNativeSeparators(QDir::homePath()));
    btBrowse_ = new QPushButton(QStringLiteral("Auswahl..."));
    cbSubfolders_ = checkBox(QStringLiteral("Unterverzeichnisse durchsuchen"), false);

    auto addLabel = [grid](const QString &text, QWidget *buddy, int row) {
        auto *label = new QLabel(text);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
    };
    addLabel(QStringLiteral("Dateiname:"), edFilename_, 0);
    grid->addWidget(edFilename_, 0, 1, 1, 2);
    addLabel(QStringLiteral("Suchen nach:"), edPhrase_, 1);
    grid->addWidget(edPhrase_, 1, 1, 1, 2);
    grid->addWidget(cbWholeWord_, 2, 1);
    grid->addWidget(cbIgnoreCase_, 2, 2);
    grid->addWidget(cbRegex_, 3, 1);
    addLabel(QStringLiteral("Ort:"), edLocation_, 4);
    grid->addWidget(edLocation_, 4, 1);
    grid->addWidget(btBrowse_, 4, 2);
    grid->addWidget(cbSubfolders_, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *TfrFileFinder::buildDatePage()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *kind = new QGroupBox(QStringLiteral("Einschränken nach Dateidatum"));
    auto *kindLayout = new QHBoxLayout(kind);
    rbCreated_ = new QRadioButton(QStringLiteral("Erstellt"));
    rbModified_ = new QRadioButton(QStringLiteral("Geändert"));
    rbLastAccess_ = new QRadioButton(QStringLiteral("Letzter Zugriff"));
    rbModified_->setChecked(true);
    kindLayout->addWidget(rbCreated_);
    kindLayout->addWidget(rbModified_);
    kindLayout->addWidget(rbLastAccess_);
    outer->addWidget(kind);

    const QDate today = QDate::currentDate();
    // The fields show hours and minutes; a bound holds nothing they hide.
    const QTime clock = QTime::currentTime();
    // At 14:37:52 both time fields start with 14:37:00.
    const QTime now(clock.hour(), clock.minute());
    auto *grid = new QGridLayout;
    // Puts a box and its picker in two neighbouring grid columns, so the second pair of a row
    // starts at column 2. The picker is usable only while its box is ticked; FillCriteria asks the
    // box, not the picker, whether the value counts.
    auto addPair = [grid](QCheckBox *box, QWidget *picker, int row, int column) {
        picker->setEnabled(false);
        QObject::connect(box, &QCheckBox::toggled, picker, &QWidget::setEnabled);
        grid->addWidget(box, row, column);
        grid->addWidget(picker, row, column + 1);
    };
    cbAfterDate_ = checkBox(QStringLiteral("Datum größer als:"), false);
    edAfterDate_ = new QDateEdit(today);
    edAfterDate_->setCalendarPopup(true);
    cbAfterTime_ = checkBox(QStringLiteral("Zeit größer als:"), false);
    edAfterTime_ = new QTimeEdit(now);
    cbBeforeDate_ = checkBox(QStringLiteral("Datum kleiner als:"), false);
    edBeforeDate_ = new QDateEdit(today);
    edBeforeDate_->setCalendarPopup(true);
    cbBeforeTime_ = checkBox(QStringLiteral("Zeit kleiner als:"), false);
    edBeforeTime_ = new QTimeEdit(now);
    for (QDateEdit *date : {edAfterDate_, edBeforeDate_})
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    for (QTimeEdit *time : {edAfterTime_, edBeforeTime_})
        time->setDisplayFormat(QStringLiteral("HH:mm"));
    addPair(cbAfterDate_, edAfterDate_, 0, 0);
    addPair(cbAfterTime_, edAfterTime_, 0, 2);
    addPair(cbBeforeDate_, edBeforeDate_, 1, 0);
    addPair(cbBeforeTime_, edBeforeTime_, 1, 2);
    outer->addLayout(grid);
    outer->addStretch();
    return page;
}

QWidget *TfrFileFinder::buildAdvancedPage()
{
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    auto *attributes = new QGroupBox(QStringLiteral("Attribute"));
    auto *attrLayout = new QGridLayout(attributes);
    cbArchive_ = checkBox(QStringLiteral("Archiv"), false);
    cbReadOnly_ = checkBox(QStringLiteral("Nur lesen"), false);
    cbSystem_ = checkBox(QStringLiteral("System"), false);
    cbHidden_ = checkBox(QStringLiteral("Versteckt"), false);
    cbDirectory_ = checkBox(QStringLiteral("Verzeichnis"), false);
    cbExactAttr_ = checkBox(QStringLiteral("Exakte Übereinstimmung der Dateiattribute"), false);
    // The file systems here keep neither attribute: a tick could only ever
    // find nothing.
    for (QCheckBox *box : {cbArchive_, cbSystem_}) {
        box->setEnabled(false);
        box->setToolTip(QStringLiteral("Dieses Attribut gibt es unter Linux nicht; die Suche beachtet es nicht."));
    }
    attrLayout->addWidget(cbArchive_, 0, 0);
    attrLayout->addWidget(cbReadOnly_, 0, 1);
    attrLayout->addWidget(cbSystem_, 1, 0);
    attrLayout->addWidget(cbHidden_, 1, 1);
    attrLayout->addWidget(cbDirectory_, 2, 0);
    attrLayout->addWidget(cbExactAttr_, 3, 0, 1, 2);
    outer->addWidget(attributes);

    auto *size = new QGroupBox(QStringLiteral("Größe"));
    auto *sizeLayout = new QGridLayout(size);
    auto makeSpin = [] {
        auto *spin = new QSpinBox;
        // The value is in KB, so the full int range reaches about 2 TB; FillCriteria widens it
        // before converting to bytes.
        spin->setRange(0, std::numeric_limits<int>::max());
        spin->setValue(0);
        return spin;
    };
    edSizeMin_ = makeSpin();
    edSizeMax_ = makeSpin();
    sizeLayout->addWidget(new QLabel(QStringLiteral("Mindestens:")), 0, 0);
    sizeLayout->addWidget(edSizeMin_, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("KB")), 0, 2);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Höchstens:")), 1, 0);
    sizeLayout->addWidget(edSizeMax_, 1, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("KB")), 1, 2);
    outer->addWidget(size);
    outer->addStretch();
    return page;
}

// The handlers touch the model and widgets directly, so they have to be called on the window's
// thread. They capture this, which is why the destructor drops the engine first.
void TfrFileFinder::wireEngine()
{
    engine_->OnSearchBegin = [this](TFindFile &) { searchBegin(); };
    engine_->OnSearchFinish = [this](TFindFile &) { searchFinish(); };
    engine_->OnFolderChange = [this](TFindFile &e, const QString &, TFolderIgnore &) {
        ++folders_;
        // Without a background thread the search occupies the window's own thread. Handling events
        // here keeps the window painted and lets a click on "Anhalten" reach StopSearch in the
        // middle of a search. It also lets other input in, so slots that must not run during a
        // search check Busy().
        if (!e.Threaded())
            QCoreApplication::processEvents();
    };
    engine_->OnFileMatch = [this](TFindFile &e, const TFileDetails &details) {
        model_->Append(details);
        // Enabled from the first match on, without waiting for the search to end.
        acCopyToFilePanel_->setEnabled(true);
        if (!e.Threaded())
            QCoreApplication::processEvents();
    };
}

// Only fills the fields; the search starts with StartSearch.
void TfrFileFinder::Init(const QString &fileMask, const QString &folder)
{
    edFilename_->setText(fileMask);
    edLocation_->setEditText(folder);
}

void TfrFileFinder::SetLocationHistory(const QStringList &entries)
{
    // Clearing the box empties its edit text, and the first entry added becomes the current one,
    // so the typed folder is saved here and put back at the end.
    const QString current = edLocation_->currentText();
    edLocation_->clear();
    for (const QString &entry : entries)
        edLocation_->addItem(entry.section(QLatin1Char('|'), 0, 0));
    edLocation_->setEditText(current);
}

void TfrFileFinder::SetPhrase(const QString &phrase)
{
    edPhrase_->setText(phrase);
    edPhrase_->selectAll();
}

void TfrFileFinder::SetEditorSettings(const TzvIniFile *ini)
{
    edSearchPreview_->UpdateSettings(ini);
}

// Page 0 is the one that holds the phrase field, by the order of the addTab calls in buildUi. It
// is brought to the front first, so that the field is visible when it takes the focus.
void TfrFileFinder::FocusPhrase()
{
    pages_->setCurrentIndex(0);
    edPhrase_->setFocus(Qt::OtherFocusReason);
    edPhrase_->selectAll();
}

// Translates the fields into criteria without checking them; StartSearch asks for the phrase error
// afterwards. The object is reused from search to search, so each value has to be written again,
// even when a field is empty or unticked.
void TfrFileFinder::FillCriteria(TSearchCriteria &c) const
{
    c.Files().SetFileName(edFilename_->text());
    c.Files().SetLocation(edLocation_->currentText());
    c.Files().SetSubfolders(cbSubfolders_->isChecked());

    c.Content().SetPhrase(edPhrase_->text());
    TContentSearchOptions options = 0;
    if (!cbIgnoreCase_->isChecked())
        options |= csoCaseSensitive;
    if (cbWholeWord_->isChecked())
        options |= csoWholeWord;
    if (cbRegex_->isChecked())
        options |= csoRegex;
    c.Content().SetOptions(options);

    const bool exact = cbExactAttr_->isChecked();
    // A ticked box requires the attribute. An unticked one means "don't care" unless exact
    // matching is on: with only "Versteckt" ticked, read-only is ignored normally but must be
    // unset under exact matching.
    const auto status = [exact](const QCheckBox *box) {
        return box->isChecked() ? TFileAttributeStatus::fsSet
                                : exact ? TFileAttributeStatus::fsUnset : TFileAttributeStatus::fsIgnore;
    };
    // Archive and System are never set here; whatever their boxes hold is
    // no criterion.
    c.Attributes().SetArchive(TFileAttributeStatus::fsIgnore);
    c.Attributes().SetReadonly(status(cbReadOnly_));
    c.Attributes().SetHidden(status(cbHidden_));
    c.Attributes().SetSystem(TFileAttributeStatus::fsIgnore);
    c.Attributes().SetDirectory(status(cbDirectory_));

    // Widened before multiplying, because 2,147,483,647 KB times 1024 does not fit an int. An
    // entry of 10 becomes 10,240 bytes.
    c.Size().Min = qint64(edSizeMin_->value()) * 1024;
    c.Size().Max = qint64(edSizeMax_->value()) * 1024;

    TDateTimeCriteria &t = c.TimeStamp();
    // Only one of the three pairs is written below. Without clearing, a switch from "Erstellt" to
    // "Geändert" would leave the creation bounds of the previous search in force.
    t.Clear();
    // Day and time add up: a date with 18:00 is that day's midnight plus 0.75. An unticked box
    // adds 0, so a date alone means midnight, and with neither box ticked the bound is 0.
    const TDateTime before = (cbBeforeDate_->isChecked() ? dateValue(edBeforeDate_->date()) : 0)
        + (cbBeforeTime_->isChecked() ? timeValue(edBeforeTime_->time()) : 0);
    const TDateTime after = (cbAfterDate_->isChecked() ? dateValue(edAfterDate_->date()) : 0)
        + (cbAfterTime_->isChecked() ? timeValue(edAfterTime_->time()) : 0);
    if (rbCreated_->isChecked()) {
        t.CreatedBefore = before;
        t.CreatedAfter = after;
    } else if (rbLastAccess_->isChecked()) {
        t.AccessedBefore = before;
        t.AccessedAfter = after;
    } else {
        t.ModifiedBefore = before;
        t.ModifiedAfter = after;
    }
}

// Checks the phrase before clearing anything, so a faulty regular expression leaves the previous
// results on screen. Execute comes last because matches go straight into the model, which has to
// be empty by then.
void TfrFileFinder::StartSearch()
{
    // Disabling the "Suchen" button is not enough: Enter in a criteria field calls this slot
    // directly, even during a search.
    if (engine_->Busy())
        return;
    engine_->SetThreaded(cbThreaded_->isChecked());
    FillCriteria(engine_->Criteria());
    const QString phraseError = engine_->Criteria().Content().PhraseError();
    if (!phraseError.isEmpty()) {
        MessageDialog(QStringLiteral("Ungültiger regulärer Ausdruck."), phraseError, mtError, mbOKOnly);
        FocusPhrase();
        return;
    }
    // No column has this number, so the first click on any header after a search sorts ascending.
    sortedColumn_ = -1;
    descending_ = false;
    lvFoundFiles_->header()->setSortIndicatorShown(false);
    model_->Clear();
    setSearchingState(true);
    acOpenInNewTab_->setEnabled(false);
    acCopyToFilePanel_->setEnabled(false);
    ++previewGeneration_; // a preview still being read is not shown
    // Reset by hand, since the overtaken preview never gets to applyPreview, which would otherwise
    // do it.
    previewPending_ = false;
    edSearchPreview_->setTextBytes(QByteArray());
    engine_->Execute();
}

// Only requests the end. The buttons and the status text change in searchFinish, once the engine
// reports that it has finished.
void TfrFileFinder::StopSearch()
{
    engine_->Abort();
}

void TfrFileFinder::searchBegin()
{
    setStatusText(QStringLiteral("Suche läuft..."));
    folders_ = 0;
    startTime_ = QDateTime::currentMSecsSinceEpoch();
}

// Called for aborted searches too, so the summary can carry both the abort prefix and the engine's
// last error.
void TfrFileFinder::searchFinish()
{
    // Has to precede the summary: matches still queued in the model become rows here, and rowCount
    // supplies the number of files found.
    model_->Flush();
    const double seconds = double(QDateTime::currentMSecsSinceEpoch() - startTime_) / 1000.0;
    QString text = QStringLiteral("%1 Verzeichnisse durchsucht und %2 Dateien gefunden - %3 Sekunden")
                       .arg(folders_)
                       .arg(model_->rowCount())
                       .arg(QLocale().toString(seconds, 'f', 3));
    if (engine_->Aborted())
        text.prepend(QStringLiteral("Suche abgebrochen - "));
    if (!engine_->LastError().isEmpty())
        text += QStringLiteral(" (%1)").arg(engine_->LastError());
    setStatusText(text);
    setSearchingState(false);
    if (model_->rowCount() > 0) {
        // trigger() flips the action and runs its slot, so each call is guarded by the current
        // state; unguarded, a preview that is already open would be closed. A search without
        // results leaves the criteria open for another try.
        if (!acExpandPreview_->isChecked())
            acExpandPreview_->trigger();
        if (acExpandCollapseCriteria_->isChecked())
            acExpandCollapseCriteria_->trigger();
    }
    emit searchFinished();
}

void TfrFileFinder::setSearchingState(bool searching)
{
    btFind_->setEnabled(!searching);
    btStop_->setEnabled(searching);
    animation_->setRange(0, searching ? 0 : 1); // an endless bar while searching
    animation_->setValue(0);
}

// Keeps the text as well as emitting it, so the last message stays available after the signal.
void TfrFileFinder::setStatusText(const QString &text)
{
    statusText_ = text;
    emit statusText(text);
}

// A second click on the same header reverses the order, and another column starts ascending again.
// Refused during a search, because rows that arrive later are appended behind the sorted ones.
void TfrFileFinder::sortByColumn(int column)
{
    if (engine_->Busy())
        return;
    if (column == sortedColumn_) {
        descending_ = !descending_;
    } else {
        sortedColumn_ = column;
        descending_ = false;
    }
    model_->SortByColumn(column, descending_);
    lvFoundFiles_->header()->setSortIndicatorShown(true);
    lvFoundFiles_->header()->setSortIndicator(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// What the reading thread hands to the window: the decoded text, or why
// there is none.
struct TfrFileFinder::PreviewText {
    // Failed is the default, so the error paths in readPreview need only fill in the text.
    // NotRegular carries no text, and applyPreview shows no message for it.
    enum Status { Loaded, NotRegular, Failed } status = Failed;
    QString error;
    QByteArray utf8;
};

namespace {

// Runs on a pool thread: touches no widget. A folder, FIFO, device or
// socket is refused before it is opened; the reader checks the type once
// more on its non-blocking handle, so nothing swapped in can block.
TfrFileFinder::PreviewText readPreview(const QString &path)
{
    TfrFileFinder::PreviewText loaded;
    const zv::PathType type = zv::pathType(path);
    if (type == zv::PathType::Folder || type == zv::PathType::Other) {
        loaded.status = TfrFileFinder::PreviewText::NotRegular;
        return loaded;
    }
    zv::FileReadResult read = zv::readRegularFile(path);
    // A file can vanish between the search and the click. That case gets its own message with the
    // path; other failures pass on the reader's text.
    if (read.status == zv::FileReadResult::NotFound) {
        loaded.error = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(path));
        return loaded;
    }
    if (read.status != zv::FileReadResult::Read) {
        loaded.error = read.error;
        return loaded;
    }
    // The same reading as the editor: mark, then UTF-8 when valid, else ANSI.
    loaded.utf8 = zv::decodeText(read.bytes, zv::CodePage::windows1252(), true).utf8;
    loaded.status = TfrFileFinder::PreviewText::Loaded;
    return loaded;
}

} // namespace

// Runs whenever the current row changes, and opens the preview pane if it is closed. The file's
// text arrives later through applyPreview, so nothing after this call may assume that it is
// already shown.
void TfrFileFinder::showSelectedInPreview()
{
    const QModelIndex current = lvFoundFiles_->currentIndex();
    if (!current.isValid())
        return;
    if (!acExpandPreview_->isChecked())
        acExpandPreview_->trigger();
    acOpenInNewTab_->setEnabled(true);
    const QString path = model_->FilePath(current.row());

    // The file is read on a pool thread so that neither a slow disk nor a
    // big file holds the window; a newer selection supersedes the result.
    const quint64 generation = ++previewGeneration_;
    previewPending_ = true;
    // QPromise can only be moved, but the pool takes a copyable function, so the job holds it
    // through a shared pointer.
    auto promise = std::make_shared<QPromise<PreviewText>>();
    auto *watcher = new QFutureWatcher<PreviewText>(this);
    // Connected before setFuture, so the finished signal cannot be missed. The watcher deletes
    // itself even when its result is outdated, and a future that ended without a result is skipped
    // because result() needs one.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, path] {
        watcher->deleteLater();
        if (generation != previewGeneration_ || watcher->future().resultCount() == 0)
            return;
        applyPreview(path, watcher->future().result());
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The job captures the promise and the path but not this, so it can outlast the window; the
    // watcher is a child of the window and goes with it.
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(readPreview(path));
        promise->finish();
    });
}

// Empties the preview whatever the outcome, so that the text of the previous file never stays
// beside a newly selected row that could not be read.
void TfrFileFinder::applyPreview(const QString &path, const PreviewText &loaded)
{
    previewPending_ = false;
    edSearchPreview_->setHighlighter(nullptr);
    edSearchPreview_->setTextBytes(QByteArray());
    if (loaded.status == PreviewText::Loaded) {
        // The highlighter the file gets when it is opened in a text tab.
        edSearchPreview_->setHighlighter(HighlighterForFile(path));
        edSearchPreview_->setTextBytes(loaded.utf8);
        // Back to the top, so that the search that follows finds the first match in the file.
        edSearchPreview_->setCursorPosition(0, 0);
        FindNextMatch();
    }
    emit previewLoaded();
    if (loaded.status == PreviewText::Failed)
        MessageDialog(QString(), loaded.error, mtError, mbOKOnly);
}

// Uses the phrase and the options as they stand in the fields now, not as they were when the
// search ran. Returns false for an empty phrase, or when nothing further is found.
bool TfrFileFinder::FindNextMatch()
{
    const QString phrase = edPhrase_->text();
    if (phrase.isEmpty())
        return false;
    if (cbRegex_->isChecked())
        return findNextRegexMatch(phrase);
    return edSearchPreview_->findFirst(phrase, false, !cbIgnoreCase_->isChecked(), cbWholeWord_->isChecked(),
                                       false, true);
}

// Searches from the caret to the end without starting over at the top. Caret, match and selection
// are offsets into the UTF-8 bytes, not characters: in "äb" the "b" lies at 2 to 3, because "ä"
// takes two bytes.
bool TfrFileFinder::findNextRegexMatch(const QString &phrase)
{
    const zv::RegexPattern pattern(phrase, !cbIgnoreCase_->isChecked(), cbWholeWord_->isChecked());
    const QByteArray text = edSearchPreview_->textBytes();
    const qint64 caret = edSearchPreview_->caretPosition();
    auto match = pattern.findForward(text, caret, text.size());
    // An empty match where the caret stands is the one shown last.
    if (match && match->start == match->end && match->start == caret && !edSearchPreview_->hasSelectedText())
        match = pattern.findForward(text, pattern.resumeAfter(text, *match, false), text.size());
    if (!match)
        return false;
    edSearchPreview_->setSelectionPositions(match->start, match->end);
    edSearchPreview_->centreCaretLineWhenHidden();
    return true;
}

// Bundles the path with the phrase and its options, so the receiver can repeat the search in the
// opened file. Without a current row nothing is emitted.
void TfrFileFinder::OpenSelected()
{
    const QModelIndex current = lvFoundFiles_->currentIndex();
    if (!current.isValid())
        return;
    FoundFileOpenRequest request;
    request.path = model_->FilePath(current.row());
    request.phrase = edPhrase_->text();
    request.matchCase = !cbIgnoreCase_->isChecked();
    request.wholeWord = cbWholeWord_->isChecked();
    request.regex = cbRegex_->isChecked();
    // Selection coordinates are passed on only along with a phrase; otherwise hasSelection keeps
    // its default and the four positions are not filled.
    if (!request.phrase.isEmpty() && edSearchPreview_->hasSelectedText()) {
        request.hasSelection = true;
        edSearchPreview_->getSelection(&request.lineFrom, &request.indexFrom, &request.lineTo, &request.indexTo);
    }
    emit openFile(request);
}

// Takes the whole result list, not just the selected row, and stays silent when the list is empty.
void TfrFileFinder::CopyToFilePanel()
{
    const QStringList paths = model_->AllFilePaths();
    if (!paths.isEmpty())
        emit copyToFileList(paths);
}

void TfrFileFinder::browseFolder()
{
    const QString folder = TZvFileDialog::chooseFolder(this, QStringLiteral("Verzeichnis auswählen"),
                                                       QDir::fromNativeSeparators(edLocation_->currentText()));
    // An empty result leaves the typed folder as it was.
    if (!folder.isEmpty())
        edLocation_->setEditText(QDir::toNativeSeparators(folder));
}

// Sets the check mark along with the visibility, so that a direct call keeps the action in step
// just as a click does.
void TfrFileFinder::setCriteriaVisible(bool visible)
{
    pnSearchCriteria_->setVisible(visible);
    acExpandCollapseCriteria_->setChecked(visible);
}

void TfrFileFinder::setPreviewVisible(bool visible)
{
    edSearchPreview_->setVisible(visible);
    acExpandPreview_->setChecked(visible);
}

// Opens the current row on Enter in the result list and consumes the key, so the list does not act
// on it as well.
bool TfrFileFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvFoundFiles_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad arrives with KeypadModifier set; masking it makes both Enter
        // keys equal, while Ctrl+Enter and the like still pass through to the list.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (enter && mods == Qt::NoModifier) {
            OpenSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv::findfiles
