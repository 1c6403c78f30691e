#include "frmCorvidelMsgBox.h"

#include "ui_frmCorvidelMsgBox.h"

#include "WindowHelpers.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QShowEvent>
#include <QStyle>

namespace corvidel {

QString withLineBreaks(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

frmCorvidelMsgBox::frmCorvidelMsgBox(MsgBoxBlock &block, const MsgBoxOwners &owners, Station *st,
                                     QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCorvidelMsgBox>()), gtMsgBox(block), m_owners(owners),
      m_station(st)
{
    ui->setupUi(this);
    imgMsgBox = {ui->imgMsgBox_0, ui->imgMsgBox_1, ui->imgMsgBox_2, ui->imgMsgBox_3, ui->imgMsgBox_4};
    lblMsgBox = ui->lblMsgBox;
    cmdMsgBox = {nullptr, ui->cmdMsgBox_1, ui->cmdMsgBox_2, ui->cmdMsgBox_3};
    txtSetFocus = ui->txtSetFocus;

    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxQuestion,
                                               QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                               QStyle::SP_MessageBoxCritical};
    for (int i = 1; i <= 4; ++i) {
        imgMsgBox[i]->setPixmap(style()->standardIcon(pictures[i - 1], nullptr, this).pixmap(size, size));
        imgMsgBox[i]->hide();
    }
    imgMsgBox[0]->setMinimumSize(size, size);

    for (int k = 1; k <= 3; ++k) {
        connect(cmdMsgBox[k], &QPushButton::clicked, this, [this, k] { cmdMsgBox_Click(k); });
        // Enter and Space press the button that has the focus, as in every desktop dialog.
        cmdMsgBox[k]->setAutoDefault(true);
    }

    Form_Load();
}

frmCorvidelMsgBox::~frmCorvidelMsgBox()
{
    // Destroyed while open (its parent went away): the block is still cleared.
    Form_Unload();
}

void frmCorvidelMsgBox::Form_Load()
{
    // Closed without a button, the box answers 0, never an answer of an earlier box.
    gtMsgBox.iResult = 0;

    for (int k = 1; k <= 3; ++k)
        cmdMsgBox[k]->hide();

    if (gtMsgBox.iIcon >= 1 && gtMsgBox.iIcon <= 4)
        imgMsgBox[0]->setPixmap(imgMsgBox[gtMsgBox.iIcon]->pixmap());
    else
        imgMsgBox[0]->clear();

    lblMsgBox->setText(withLineBreaks(gtMsgBox.sMsg));
    // Focus rests on the out-of-sight holder, so a screen reader reads the question from it.
    txtSetFocus->setAccessibleName(lblMsgBox->text());
    setAccessibleDescription(lblMsgBox->text());

    const QString *captions[] = {&gtMsgBox.sBtn1, &gtMsgBox.sBtn2, &gtMsgBox.sBtn3};
    for (int k = 1; k <= 3; ++k) {
        if (!captions[k - 1]->isEmpty()) {
            cmdMsgBox[k]->setText(*captions[k - 1]);
            cmdMsgBox[k]->show();
        }
    }

    // The size follows the text and buttons, so the box is placed once they are in.
    adjustSize();
    placeByOwner();
}

void frmCorvidelMsgBox::placeByOwner()
{
    // Exact keys only: "System" is no owner and centres on the screen.
    static const QStringList ownerKeys = {QStringLiteral("openfile"), QStringLiteral("popup"),
                                          QStringLiteral("system"), QStringLiteral("schedule")};
    QWidget *owner = ownerKeys.contains(gtMsgBox.sOwner) ? m_owners.value(gtMsgBox.sOwner).data() : nullptr;
    if (owner)
        modGeneral::CenterForm(this, QStringLiteral("Form"), owner, m_station);
    else
        modGeneral::CenterForm(this, QStringLiteral("Screen"), nullptr, m_station);
}

void frmCorvidelMsgBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The frame is known only once the window is up; centre the whole window, frame included.
    if (!m_placedWithFrame && frameGeometry().size() != size()) {
        m_placedWithFrame = true;
        placeByOwner();
    }
    Form_Activate();
}

void frmCorvidelMsgBox::Form_Activate()
{
    // The caller may be showing the hourglass; the user needs the arrow to answer.
    if (!m_arrowPointer) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_arrowPointer = true;
    }
    QApplication::beep();
    // The first button takes the focus: for a question that is "No", so a stray Enter never
    // says yes.
    for (int k = 1; k <= 3; ++k) {
        if (!cmdMsgBox[k]->isHidden()) {
            cmdMsgBox[k]->setDefault(true);
            cmdMsgBox[k]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    txtSetFocus->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelMsgBox::cmdMsgBox_Click(int Index)
{
    gtMsgBox.iResult = Index;
    done(Index);
}

void frmCorvidelMsgBox::done(int r)
{
    QDialog::done(r);
    Form_Unload();
}

void frmCorvidelMsgBox::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // iResult stays for the caller.
    clearMsgBoxBlock(gtMsgBox);
    if (m_arrowPointer) {
        QApplication::restoreOverrideCursor();
        m_arrowPointer = false;
    }
}

} // namespace corvidel
