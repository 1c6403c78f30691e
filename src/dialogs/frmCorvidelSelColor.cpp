/*
 * Colours the outgoing editor's text with a swatch from a ColorGrid built over st.glColor. On
 * load, the swatch matching the editor's current text colour is framed when the grid reports a
 * match, and the example label takes that colour. A click records the swatch index, frames it and
 * recolours the example. OK applies the recorded swatch to the editor and closes. Framing at load
 * does not set m_index, so OK does nothing until a swatch has been clicked.
 */
#include "frmCorvidelSelColor.h"

#include "ui_frmCorvidelSelColor.h"

#include "ColorGrid.h"
#include "settings/Station.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>

namespace corvidel {

frmCorvidelSelColor::frmCorvidelSelColor(Station &station, QTextEdit &editor, QWidget *mainWindow)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelSelColor>()), st(station), rtfMsgOut(editor),
      m_mainWindow(mainWindow)
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    // The grid is owned by the dialog through Qt parenting.
    grid = new ColorGrid(st.glColor, this);
    // replaceWidget hands back the layout item of the placeholder; deleting that item does not
    // delete the placeholder widget itself, hence the next line.
    delete ui->laySelColor->replaceWidget(ui->grdHolder, grid);
    delete ui->grdHolder;
    txtExample = ui->txtExample;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;
    // The grid is made after the buttons; Tab still meets it first.
    setTabOrder(grid->swatch(ColorGrid::Count), cmdOk);
    // The last swatch leads to OK, and OK leads to Cancel.
    setTabOrder(cmdOk, cmdCancel);

    connect(grid, &ColorGrid::clicked, this, &frmCorvidelSelColor::lblFColor_Click);
    connect(grid, &ColorGrid::doubleClicked, this, &frmCorvidelSelColor::lblFColor_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &frmCorvidelSelColor::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelSelColor::cmdCancel_Click);
    Form_Load();
}

frmCorvidelSelColor::~frmCorvidelSelColor() = default;

void frmCorvidelSelColor::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    // This is the colour of the editor's current character format, that is, of the text at the
    // cursor or in the selection.
    const QColor current = rtfMsgOut.textColor();
    // Only when frameColour reports success does the example take the current colour; otherwise
    // frameOnly(0) is called and m_index stays 0.
    if (current.isValid() && grid->frameColour(refFromColour(current)))
        setExampleColour(current);
    else
        grid->frameOnly(0);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelSelColor::setExampleColour(const QColor &colour)
{
    QPalette pal = txtExample->palette();
    pal.setColor(QPalette::WindowText, colour);
    txtExample->setPalette(pal);
}

void frmCorvidelSelColor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    // Cancel takes the first focus, so that a stray Space does not apply a colour.
    cmdCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelSelColor::lblFColor_Click(int index)
{
    // The index is remembered so that OK knows which swatch to apply.
    m_index = index;
    grid->frameOnly(index);
    setExampleColour(colourFromRef(grid->swatch(index)->colorRef()));
}

void frmCorvidelSelColor::lblFColor_DblClick(int index)
{
    // Running the click first sets m_index, so OK passes its range check.
    lblFColor_Click(index);
    cmdOk_Click();
}

void frmCorvidelSelColor::cmdOk_Click()
{
    // Nothing chosen yet: OK does nothing.
    if (m_index < 1 || m_index > ColorGrid::Count)
        return;
    // setTextColor changes the current format, so the colour falls on the selection, or on text
    // typed next when nothing is selected.
    rtfMsgOut.setTextColor(colourFromRef(grid->swatch(m_index)->colorRef()));
    hide();
    // The editor takes the focus before the dialog closes, so typing continues in it.
    rtfMsgOut.setFocus(Qt::OtherFocusReason);
    done(QDialog::Accepted);
}

void frmCorvidelSelColor::cmdCancel_Click()
{
    reject();
}

void frmCorvidelSelColor::keyPressEvent(QKeyEvent *event)
{
    // Alt+F4 is treated as Cancel, and the editor keeps its colour.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvidel
