/*
 * Sets up the About dialog from its form and fills in the support web site and e-mail address from
 * the station settings. Those two labels are plain QLabels styled as links, and an event filter
 * turns a left-button release on them into lblWebSite_Click or lblEmail_Click. Form_Load runs once
 * from the constructor to set the version text and to size and centre the dialog. showEvent
 * centres it again once it has a frame and puts focus on OK.
 */
#include "frmCorvidelAbout.h"

#include "ui_frmCorvidelAbout.h"

#include "settings/Station.h"
#include "settings/modCorvidel.h"
#include "widgets/Browser.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace corvidel {

namespace {

// Our own addresses, shown as plain text and drawn as links.
void styleAsLink(QLabel *label)
{
    // Underline plus the palette's Link colour as the text colour. The label stays plain text, so
    // clicks arrive only through the event filter.
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label->setPalette(palette);
}

} // namespace

frmCorvidelAbout::frmCorvidelAbout(Station &st, QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelAbout>()), m_station(st),
      m_mainWindow(mainWindow)
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    // The form's widgets are copied into the public members that the handlers below use.
    lblProgram = ui->lblProgram;
    lblVersion = ui->lblVersion;
    lblWebSite = ui->lblWebSite;
    lblEmailSupportCaption = ui->lblEmailSupportCaption;
    lblEmail = ui->lblEmail;
    cmdOK = ui->cmdOK;

    QFont title = lblProgram->font();
    title.setBold(true);
    // Half as big again: a 10-point font becomes 15 points.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    lblProgram->setFont(title);
    // The site's own help desk when the shared settings name one.
    lblWebSite->setText(modCorvidel::SupportWebSite(st));
    lblEmail->setText(modCorvidel::SupportEmail(st));
    styleAsLink(lblWebSite);
    styleAsLink(lblEmail);
    // The dialog filters both labels' events; see eventFilter.
    lblWebSite->installEventFilter(this);
    lblEmail->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmCorvidelAbout::cmdOk_Click);

    Form_Load();
}

frmCorvidelAbout::~frmCorvidelAbout() = default;

QString frmCorvidelAbout::versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(CORVIDEL_VERSION_MAJOR)
        .arg(CORVIDEL_VERSION_MINOR)
        .arg(CORVIDEL_VERSION_PATCH);
}

void frmCorvidelAbout::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblVersion->setText(tr("Version %1").arg(versionText()));

    // The dialog is sized to its final text before centring, so the centre is worked out on the
    // real size.
    adjustSize();
    modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &m_station);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, leave position and focus as they are.
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &m_station);
    Form_Activate();
}

void frmCorvidelAbout::Form_Activate()
{
    cmdOK->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelAbout::keyPressEvent(QKeyEvent *event)
{
    // Esc is OK here: the box has nothing to cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOk_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmCorvidelAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == lblWebSite || watched == lblEmail)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QLabel *>(watched);
        // Only a left release still inside the label counts, so pressing and then dragging off
        // cancels. A handled release is consumed; every other event goes on to QDialog.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            if (watched == lblWebSite)
                lblWebSite_Click();
            else
                lblEmail_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCorvidelAbout::cmdOk_Click()
{
    accept();
}

void frmCorvidelAbout::lblWebSite_Click()
{
    modGeneral::LaunchBrowser(*m_station.msgBox, this, lblWebSite->text());
}

void frmCorvidelAbout::lblEmail_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The subject names this build's version, for example "Corvidel Support, Version: 2.4.21".
    modGeneral::OpenEmail(lblEmail->text(), QStringLiteral("Corvidel Support, Version: ") + versionText(),
                          QString());
    QApplication::restoreOverrideCursor();
}

} // namespace corvidel
