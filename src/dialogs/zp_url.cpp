/*
 * Asks for an address, downloads it while the dialog stays open and hands back the decoded text.
 * OK starts the fetch instead of closing; the finished signal leads to onFetchFinished, which
 * closes a visible dialog on success and on failure leaves it open for another try. Execute takes
 * the outcome from the status of FFetch after the modal call, and runs the fetch itself if the
 * dialog was accepted without one.
 */
#include "zp_url.h"

#include "zl_modal.h"
#include "zl_msgbx.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TwHttpDownload::TwHttpDownload(const TzvFetchLimits &limits, QWidget *parent)
    : TZevrinDialog(parent), FFetch(limits)
{
    setObjectName(QStringLiteral("wHttpDownload"));
    setWindowTitle(QStringLiteral("Öffnen von URL"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(zv::createHeadlineBand(
        this, txHeadline, QStringLiteral("Geben Sie die URL ein, deren Inhalt Sie herunterladen wollen:"), false));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("pnContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 16, 8, 12);
    edUrl = new QLineEdit(QStringLiteral("http://"), content);
    edUrl->setObjectName(QStringLiteral("edUrl"));
    edUrl->setMinimumWidth(425);
    edUrl->setCursorPosition(edUrl->text().size());
    edUrl->deselect();
    contentLayout->addWidget(edUrl);
    pbProgress = new QProgressBar(content);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setTextVisible(true);
    pbProgress->setVisible(false);
    contentLayout->addWidget(pbProgress);
    outer->addWidget(content, 1);
    outer->addWidget(zv::createSeparatorLine(this));

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pnButtons"));
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(8, 8, 8, 8);
    buttonLayout->addStretch(1);
    btOk = new QPushButton(QStringLiteral("Ok"), buttons);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Abbrechen"), buttons);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttonLayout->addWidget(btOk);
    buttonLayout->addWidget(btCancel);
    outer->addWidget(buttons);
    connect(btOk, &QPushButton::clicked, this, &TwHttpDownload::accept);
    connect(btCancel, &QPushButton::clicked, this, &TwHttpDownload::reject);

    // Scaled to 0..1000 because byte counts can exceed the int range of the bar: 300000 of 1200000
    // bytes sets 250. Without a known total, the range 0 to 0 makes Qt show a busy indicator.
    connect(&FFetch, &TzvHttpFetch::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0) {
            pbProgress->setRange(0, 1000);
            pbProgress->setValue(int(received * 1000 / total));
        } else {
            pbProgress->setRange(0, 0);
        }
        pbProgress->setFormat(QStringLiteral("%1 KB").arg(received / 1024));
    });
    connect(&FFetch, &TzvHttpFetch::finished, this, &TwHttpDownload::onFetchFinished);
    edUrl->setFocus();
}

// With nothing selected and the cursor at the end, typing extends the address instead of replacing
// it.
void TwHttpDownload::setVisible(bool visible)
{
    TZevrinDialog::setVisible(visible);
    if (visible) {
        edUrl->deselect();
        edUrl->setCursorPosition(edUrl->text().size());
    }
}

bool TwHttpDownload::Execute(TzvDownloadedText &result)
{
    result = TzvDownloadedText();
    FFailureShown = false;
    const int answer = ExecModal(*this);
    if (answer == QDialog::Accepted && FFetch.status() != TzvHttpFetch::Done && !FFailureShown) {
        // Answered without a modal loop (a scripted run): fetch now.
        QEventLoop loop;
        // Connected before the start because the fetch may end inside it. A quit before exec has
        // no effect, so the loop is entered only while the status is Running; otherwise it would
        // wait for a signal already sent.
        connect(&FFetch, &TzvHttpFetch::finished, &loop, &QEventLoop::quit);
        startFetch();
        if (FFetch.status() == TzvHttpFetch::Running)
            loop.exec();
    }
    if (answer != QDialog::Accepted || FFetch.status() != TzvHttpFetch::Done)
        return false;
    const zv::DecodedText text = FFetch.decoded();
    result.utf8 = text.utf8;
    result.encoding = text.encoding;
    result.lineBreak = text.lineBreak;
    result.url = FFetch.finalUrl();
    return true;
}

// Leaves the dialog open; closing is up to onFetchFinished. A second OK during a download is
// ignored.
void TwHttpDownload::accept()
{
    if (FFetch.status() == TzvHttpFetch::Running)
        return;
    startFetch();
}

void TwHttpDownload::reject()
{
    // Cancel stops the download and the dialog alike: nothing opens.
    FFetch.cancel();
    setBusy(false);
    QDialog::reject();
}

// The busy state comes first: if start finishes at once, onFetchFinished has already released the
// controls, and setting it afterwards would leave them locked.
void TwHttpDownload::startFetch()
{
    setBusy(true);
    pbProgress->setRange(0, 0);
    pbProgress->setFormat(QString());
    FFetch.start(edUrl->text());
}

void TwHttpDownload::onFetchFinished()
{
    // Must precede the outcome, since a disabled address field could not take the focus in
    // reportFailure.
    setBusy(false);
    switch (FFetch.status()) {
    case TzvHttpFetch::Done:
        // Calls the base class by name, as the overridden accept would start the download again.
        // While the dialog is hidden there is nothing to close, and Execute reads the status
        // itself.
        if (isVisible())
            QDialog::accept();
        break;
    case TzvHttpFetch::Failed:
        reportFailure();
        break;
    default:
        break;
    }
}

void TwHttpDownload::reportFailure()
{
    // Keeps Execute from fetching again after a failure the user has already been told about.
    FFailureShown = true;
    MessageDialog(QStringLiteral("Die Adresse kann nicht geöffnet werden"), FFetch.errorText(), mtError,
                  mbOKOnly);
    if (isVisible()) {
        edUrl->setFocus();
        edUrl->setCursorPosition(edUrl->text().size());
    }
}

// The cancel button is left enabled so that a running download can be stopped.
void TwHttpDownload::setBusy(bool busy)
{
    edUrl->setEnabled(!busy);
    btOk->setEnabled(!busy);
    pbProgress->setVisible(busy);
}
