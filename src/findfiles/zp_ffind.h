#pragma once
// TfrFileFinder: the content of a find-in-files tab. The user fills the
// criteria, starts the engine, watches the found files fill the list,
// previews a file with its first match selected and opens it. The frame
// talks to the rest of the program only through its signals.
//
// Destroying the frame while a threaded search runs aborts the engine and
// waits for its worker. A search on the calling thread pumps the event
// loop; the owner must not delete the frame from inside that pump: call
// StopSearch and delete it later (deleteLater) instead.
#include "DAFindFile.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimeEdit;
class QToolBar;
class QTreeView;
class TZevrinSynEdit;
class TzvIniFile;

namespace zv::findfiles {

class FoundFilesModel;

// What the owner needs to open a found file at its match.
struct FoundFileOpenRequest {
    QString path;
    QString phrase;          // empty: just open the file
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;      // the phrase is a regular expression
    // The preview's selection (the match), when it has one.
    bool hasSelection = false;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
};

class TfrFileFinder : public QWidget {
    Q_OBJECT
public:
    explicit TfrFileFinder(QWidget *parent = nullptr);
    ~TfrFileFinder() override;

    // Puts the mask into "Dateiname:" and the folder into "Ort:".
    void Init(const QString &fileMask, const QString &folder);
    // Entries for the "Ort:" drop-down (favourite folders; an entry is cut
    // before its first "|").
    void SetLocationHistory(const QStringList &entries);
    // Puts a phrase into "Suchen nach:" and selects it.
    void SetPhrase(const QString &phrase);
    // The preview shows files as a text tab would: the display settings of
    // section "Editor".
    void SetEditorSettings(const TzvIniFile *ini);
    // Gives "Suchen nach:" the focus with its text selected.
    void FocusPhrase();

    const QString &StatusText() const { return statusText_; }
    bool Searching() const { return engine_->Busy(); }

    // Fills the engine's criteria from the controls.
    void FillCriteria(TSearchCriteria &criteria) const;

    // Selects the next match of the phrase in the preview, from its caret.
    // Invokable: the window's "Suche wiederholen" calls it by name.
    Q_INVOKABLE bool FindNextMatch();

    QTreeView *FoundFilesView() const { return lvFoundFiles_; }
    FoundFilesModel *FoundFiles() const { return model_; }
    TZevrinSynEdit *Preview() const { return edSearchPreview_; }
    struct PreviewText;
    // True from a selection in the list until its file is in the preview.
    bool PreviewLoading() const { return previewPending_; }

public slots:
    void StartSearch();
    void StopSearch();
    void OpenSelected();
    void CopyToFilePanel();

signals:
    void openFile(const zv::findfiles::FoundFileOpenRequest &request);
    void copyToFileList(const QStringList &paths);
    void statusText(const QString &text);
    void searchFinished();
    // The selected file is in the preview (or was refused).
    void previewLoaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildNamePage();
    QWidget *buildDatePage();
    QWidget *buildAdvancedPage();
    void wireEngine();
    void setStatusText(const QString &text);
    void searchBegin();
    void searchFinish();
    void setSearchingState(bool searching);
    void sortByColumn(int column);
    void showSelectedInPreview();
    void applyPreview(const QString &path, const PreviewText &loaded);
    void browseFolder();
    void setCriteriaVisible(bool visible);
    void setPreviewVisible(bool visible);
    bool findNextRegexMatch(const QString &phrase);

    std::unique_ptr<TFindFile> engine_;
    FoundFilesModel *model_ = nullptr;
    int folders_ = 0;
    qint64 startTime_ = 0;
    int sortedColumn_ = -1;
    bool descending_ = false;
    QString statusText_;
    // Counts the preview loads; only the result of the latest is shown.
    quint64 previewGeneration_ = 0;
    bool previewPending_ = false;

    QToolBar *toolBar_ = nullptr;
    QAction *acExpandCollapseCriteria_ = nullptr;
    QAction *acExpandPreview_ = nullptr;
    QAction *acOpenInNewTab_ = nullptr;
    QAction *acCopyToFilePanel_ = nullptr;
    QWidget *pnSearchCriteria_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QLineEdit *edFilename_ = nullptr;
    QLineEdit *edPhrase_ = nullptr;
    QCheckBox *cbWholeWord_ = nullptr;
    QCheckBox *cbIgnoreCase_ = nullptr;
    QCheckBox *cbRegex_ = nullptr;
    QComboBox *edLocation_ = nullptr;
    QPushButton *btBrowse_ = nullptr;
    QCheckBox *cbSubfolders_ = nullptr;
    QRadioButton *rbCreated_ = nullptr;
    QRadioButton *rbModified_ = nullptr;
    QRadioButton *rbLastAccess_ = nullptr;
    QCheckBox *cbAfterDate_ = nullptr;
    QDateEdit *edAfterDate_ = nullptr;
    QCheckBox *cbAfterTime_ = nullptr;
    QTimeEdit *edAfterTime_ = nullptr;
    QCheckBox *cbBeforeDate_ = nullptr;
    QDateEdit *edBeforeDate_ = nullptr;
    QCheckBox *cbBeforeTime_ = nullptr;
    QTimeEdit *edBeforeTime_ = nullptr;
    QCheckBox *cbArchive_ = nullptr;
    QCheckBox *cbReadOnly_ = nullptr;
    QCheckBox *cbSystem_ = nullptr;
    QCheckBox *cbHidden_ = nullptr;
    QCheckBox *cbDirectory_ = nullptr;
    QCheckBox *cbExactAttr_ = nullptr;
    QSpinBox *edSizeMin_ = nullptr;
    QSpinBox *edSizeMax_ = nullptr;
    QPushButton *btFind_ = nullptr;
    QPushButton *btStop_ = nullptr;
    QCheckBox *cbThreaded_ = nullptr;
    QProgressBar *animation_ = nullptr;
    QSplitter *splitter_ = nullptr;
    QTreeView *lvFoundFiles_ = nullptr;
    TZevrinSynEdit *edSearchPreview_ = nullptr;
};

} // namespace zv::findfiles

Q_DECLARE_METATYPE(zv::findfiles::FoundFileOpenRequest)
