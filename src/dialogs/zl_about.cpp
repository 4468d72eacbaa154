/*
 * Shows the about dialog for a product description and opens its web and mail addresses through
 * one replaceable opener. AboutBox creates the dialog, fills it with showProject and runs it
 * modally. The constructor has to build banner, body and buttons first, because showProject and
 * setUpdateCheck write straight into the labels created there. Web links pass through openWebPage,
 * which reports a failure in a message, while the mail link calls openExternalUrl and drops the
 * result. The menu commands for homepage and update check use openWebPage without any dialog.
 */
#include "zl_about.h"

#include "zl_forms.h"
#include "zl_modal.h"
#include "zl_msgbx.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zv {

namespace {
// Holds the opener as a function-local static, so it exists from its first use whatever the order
// of static initialisation. The reference lets setUrlOpener assign to it.
UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}
} // namespace

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool openExternalUrl(const QUrl &url)
{
    // Calling an empty std::function throws, so this test has to come before the call.
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool openWebPage(const QUrl &url)
{
    // True says only that the opener accepted the address, not that the page has loaded.
    if (openExternalUrl(url))
        return true;
    MessageDialog(QStringLiteral("Der Internet-Browser kann nicht gestartet werden."),
                  QStringLiteral("Die Seite %1 kann nicht geöffnet werden: Auf diesem System ist kein "
                                 "Internet-Browser eingerichtet, oder er lässt sich nicht starten.")
                      .arg(url.toString()),
                  mtError, mbOKOnly);
    return false;
}

} // namespace zv

namespace {
// Grey is for the first part of the banner name, orange for the rest and for the version line.
const QColor kBrandGrey(204, 204, 204);
const QColor kBrandOrange(255, 166, 0);

QString bannerFontFamily()
{
    // The banner's face where installed, else the nearest sans face.
    for (const char *family : {"Trebuchet MS", "Arial", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family)))
            return QLatin1String(family);
    }
    return QApplication::font().family();
}

// The parent owns the returned label. The colour goes into WindowText, the palette role a QLabel
// draws its text with; the other roles stay as inherited.
QLabel *bannerLabel(QWidget *parent, const QString &name, const QString &text, int pointSize,
                    const QColor &color)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(bannerFontFamily(), pointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}
} // namespace

// Font and palette give the link look instead of an HTML anchor, so text() stays the bare address
// that the about dialog puts behind a scheme.
TzvLinkLabel::TzvLinkLabel(QWidget *parent) : QLabel(parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void TzvLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget where the button went down, even if the pointer has left
    // it. The rectangle test therefore lets the user cancel a click by dragging off the label.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

TwZevrinAbout::TwZevrinAbout(QWidget *owner) : QDialog(owner)
{
    zv::setDialogTitleButtons(this);
    setObjectName(QStringLiteral("wZevrinAbout"));
    setWindowTitle(QStringLiteral("Programminformation"));
    zv::applyZevrinFont(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These helpers create the labels that setUpdateCheck and the connections below dereference,
    // so they must run before them.
    layout->addWidget(createBanner());
    layout->addWidget(createBody(), 1);
    layout->addWidget(createButtons());
    // Ties the dialog to its layout's size hint: the user cannot resize it, and it adapts when
    // showProject sets longer texts or hides a row.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Starts with the update row hidden.
    setUpdateCheck(QString());

    connect(txEMail, &TzvLinkLabel::clicked, this,
            [this] { zv::openExternalUrl(QUrl(QStringLiteral("mailto:") + txEMail->text())); });
    connect(txUrl, &TzvLinkLabel::clicked, this,
            [this] { zv::openWebPage(QUrl(QStringLiteral("http://") + txUrl->text())); });
    // This label shows a fixed phrase, so the address comes from FUpdateCheck and not from the
    // text as with the two links above.
    connect(txCheckUpdate, &TzvLinkLabel::clicked, this, [this] {
        zv::openWebPage(QUrl(QStringLiteral("http://") + FUpdateCheck));
    });
}

QWidget *TwZevrinAbout::createBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("Image1"));
    // A minimum only: a long product name can still widen the banner, and the dialog with it.
    banner->setMinimumSize(440, 83);
    // The selector matches the object name set above, so both must change together. It also keeps
    // the gradient off the child labels.
    banner->setStyleSheet(QStringLiteral(
        "#Image1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #4a4a4a, stop:1 #1e1e1e); }"));
    // This text stays when the project has no name, since showProject then leaves both name labels
    // alone.
    txName1 = bannerLabel(banner, QStringLiteral("txName1"), QStringLiteral("zevrin"), 36, kBrandGrey);
    txName2 = bannerLabel(banner, QStringLiteral("txName2"), QString(), 36, kBrandOrange);
    txVersion = bannerLabel(banner, QStringLiteral("txVersion"), QString(), 10, kBrandOrange);

    auto *names = new QHBoxLayout;
    // Without spacing the two labels read as one word in two colours, such as "zevrin" and "Pad3".
    names->setSpacing(0);
    names->addWidget(txName1);
    names->addWidget(txName2);
    names->addStretch(1);
    auto *version = new QHBoxLayout;
    version->addSpacing(32);
    version->addWidget(txVersion);
    version->addStretch(1);
    auto *layout = new QVBoxLayout(banner);
    layout->setContentsMargins(16, 0, 16, 6);
    layout->setSpacing(0);
    layout->addLayout(names);
    layout->addLayout(version);
    return banner;
}

QWidget *TwZevrinAbout::createBody()
{
    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("pnBody"));
    // A child widget does not paint its Window colour by itself; without this the white set below
    // would not show.
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, Qt::white);
    // Fixed black goes with the fixed white, since a dark theme's light text would be unreadable
    // here. The plain labels inherit it, the links set their own blue.
    pal.setColor(QPalette::WindowText, Qt::black);
    body->setPalette(pal);

    imIcon = new QLabel(body);
    imIcon->setObjectName(QStringLiteral("imIcon"));
    // The fixed size keeps the text column in place whether or not an icon is set.
    imIcon->setFixedSize(128, 128);
    imIcon->setAlignment(Qt::AlignCenter);

    auto *notice = new QLabel(
        QStringLiteral("Freie Software unter der GNU General Public License,\nVersion 3 oder später."), body);
    notice->setObjectName(QStringLiteral("txRights"));

    txEMail = new TzvLinkLabel(body);
    txEMail->setObjectName(QStringLiteral("txEMail"));
    txUrl = new TzvLinkLabel(body);
    txUrl->setObjectName(QStringLiteral("txUrl"));
    txUpdate = new QLabel(QStringLiteral("Update:"), body);
    txUpdate->setObjectName(QStringLiteral("txUpdate"));
    txCheckUpdate = new TzvLinkLabel(body);
    txCheckUpdate->setObjectName(QStringLiteral("txCheckUpdate"));
    txCheckUpdate->setText(QStringLiteral("prüfen ob eine neuere Version vorliegt"));

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->addWidget(new QLabel(QStringLiteral("E-Mail:"), body), 0, 0);
    rows->addWidget(txEMail, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Homepage:"), body), 1, 0);
    rows->addWidget(txUrl, 1, 1);
    // The caption is a member, unlike the two above, because setUpdateCheck has to hide it
    // together with its link.
    rows->addWidget(txUpdate, 2, 0);
    rows->addWidget(txCheckUpdate, 2, 1);
    rows->setColumnStretch(1, 1);

    auto *text = new QVBoxLayout;
    text->addSpacing(12);
    text->addWidget(notice);
    text->addSpacing(12);
    text->addWidget(zv::createSeparatorLine(body));
    text->addLayout(rows);
    text->addStretch(1);

    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(8, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(imIcon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);

    // The wrapper places the separator outside the body's margins, so it runs across the full
    // width below the white area.
    auto *framed = new QWidget(this);
    auto *framedLayout = new QVBoxLayout(framed);
    framedLayout->setContentsMargins(0, 0, 0, 0);
    framedLayout->setSpacing(0);
    framedLayout->addWidget(body, 1);
    framedLayout->addWidget(zv::createSeparatorLine(framed));
    return framed;
}

QWidget *TwZevrinAbout::createButtons()
{
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("pnButtons"));
    btOk = new QPushButton(QStringLiteral("Ok"), band);
    btOk->setObjectName(QStringLiteral("btOk"));
    // As the default button it lets Return close the box.
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addStretch(1);
    layout->addWidget(btOk);
    return band;
}

void TwZevrinAbout::showProject(const TzvProjectInfo &info, const QPixmap &icon)
{
    const QString name = info.ProjectName();
    if (!name.isEmpty()) {
        setWindowTitle(QStringLiteral("Info über ") + name);
        // "zevrinPad3" gives "zevrin" and "Pad3"; "Editor" gives "Editor" and an empty rest, whose
        // label is then hidden.
        const auto [first, rest] = zv::splitBannerName(name);
        txName1->setText(first);
        txName2->setText(rest);
        txName2->setVisible(!rest.isEmpty());
    }
    txVersion->setText(QStringLiteral("Version ") + info.VersionString());
    // Scales in both directions and keeps the proportions: 32x32 grows to 128x128, 256x128 shrinks
    // to 128x64 and is centred by the label. A null pixmap leaves the icon area empty.
    if (!icon.isNull())
        imIcon->setPixmap(icon.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    txEMail->setText(info.SupportEMail());
    txUrl->setText(info.SupportHomepage());
    // Without an identifier the check address would name no product, so no page is set and a new
    // dialog keeps the row hidden.
    if (!info.ProjectIdent().isEmpty())
        setUpdateCheck(info.UpdateCheckPage());
}

void TwZevrinAbout::setUpdateCheck(const QString &pageWithoutScheme)
{
    FUpdateCheck = pageWithoutScheme;
    txUpdate->setVisible(!FUpdateCheck.isEmpty());
    txCheckUpdate->setVisible(!FUpdateCheck.isEmpty());
}

void TwZevrinAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placing waits for the first show because showProject can change the size after construction.
    // Later shows keep the position the user has chosen.
    if (FPlaced)
        return;
    FPlaced = true;
    // Centred like every other dialog, over its owner while that is shown.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // A missing or hidden owner is passed as a null rectangle, which leaves only the work area to
    // go by. That area comes from the owner's screen even while the owner is hidden.
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    const QRect workArea = owner && owner->screen() ? owner->screen()->availableGeometry()
                                                    : zv::workAreaOfMainWindow();
    move(zv::centredDialogPosition(frameGeometry().size(), ownerFrame, workArea, workArea));
}

void AboutBox(const TzvProjectInfo &info, const QPixmap &icon, QWidget *owner)
{
    if (!owner)
        owner = zv::mainWindowWidget();
    // The box lives on the stack; its destructor takes it out of the owner's child list, so the
    // owner does not delete it again.
    TwZevrinAbout box(owner);
    box.showProject(info, icon);
    ExecModal(box);
}

void DisplayHomepage(const TzvProjectInfo &info)
{
    zv::openWebPage(info.HomepageUrl());
}

void UpdateCheck(const TzvProjectInfo &info)
{
    zv::openWebPage(info.UpdateCheckUrl());
}
