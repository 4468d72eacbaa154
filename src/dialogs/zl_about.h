#pragma once
// The about box and the commands that open the publisher's pages. Web and
// mail addresses leave the program through one opener (the desktop's
// default handler); tests replace it.

#include "zl_about_info.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <functional>

class QPushButton;

namespace zv {
using UrlOpener = std::function<bool(const QUrl &url)>;
// An empty opener restores the desktop's default handler.
void setUrlOpener(UrlOpener opener);
// Failures to open are not reported: the desktop has said what it could.
bool openExternalUrl(const QUrl &url);

// Opens a web page in the browser; when no browser could be started, a
// message says so (otherwise only standard error would know).
bool openWebPage(const QUrl &url);
} // namespace zv

// A label that acts as a link: blue, underlined, hand cursor, click signal.
class TzvLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TzvLinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TwZevrinAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TwZevrinAbout(QWidget *owner = nullptr);

    // Caption, banner split, version, support rows and update row of `info`.
    void showProject(const TzvProjectInfo &info, const QPixmap &icon = QPixmap());

    QString UpdateCheck() const { return FUpdateCheck; }
    // Shows the "Update:" row exactly when the address is not empty.
    void setUpdateCheck(const QString &pageWithoutScheme);

    QLabel *txName1 = nullptr;
    QLabel *txName2 = nullptr;
    QLabel *txVersion = nullptr;
    QLabel *imIcon = nullptr;
    TzvLinkLabel *txEMail = nullptr;
    TzvLinkLabel *txUrl = nullptr;
    QLabel *txUpdate = nullptr;
    TzvLinkLabel *txCheckUpdate = nullptr;
    QPushButton *btOk = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createBanner();
    QWidget *createBody();
    QWidget *createButtons();

    QString FUpdateCheck;
    bool FPlaced = false;
};

// The three commands of the Help menu.
void AboutBox(const TzvProjectInfo &info, const QPixmap &icon, QWidget *owner);
void DisplayHomepage(const TzvProjectInfo &info);
void UpdateCheck(const TzvProjectInfo &info);
