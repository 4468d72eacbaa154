#pragma once
// The prompt for a web address whose text opens as a new document. After
// "Ok" the dialog stays open with a progress bar until the text is there;
// "Abbrechen" stops a running download. A failure is reported and the
// address stays in the edit for another try.

#include "zl_forms.h"
#include "zp_url_fetch.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

struct TzvDownloadedText
{
    QByteArray utf8;
    zv::TextEncoding encoding = zv::TextEncoding::Ansi;
    zv::LineBreakFormat lineBreak = zv::LineBreakFormat::Dos;
    QUrl url;
};

class TwHttpDownload : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwHttpDownload(const TzvFetchLimits &limits = TzvFetchLimits(), QWidget *parent = nullptr);

    // Clears `result`, asks for the address and fetches it. True exactly
    // when a text arrived; it is then in `result`.
    bool Execute(TzvDownloadedText &result);

    QLabel *txHeadline = nullptr;
    QLineEdit *edUrl = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    TzvHttpFetch &fetch() { return FFetch; }

public slots:
    void accept() override;
    void reject() override;
    // Showing a dialog hands its focus widget a Tab focus, which selects the
    // whole line: the caret goes back behind "http://" with nothing selected.
    void setVisible(bool visible) override;

private:
    void startFetch();
    void onFetchFinished();
    void setBusy(bool busy);
    void reportFailure();

    TzvHttpFetch FFetch;
    bool FFailureShown = false;
};
