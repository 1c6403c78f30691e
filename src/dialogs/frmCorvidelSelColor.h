#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

namespace Ui {
class frmCorvidelSelColor;
}

namespace corvidel {

class ColorGrid;
struct Station;

// "Text Color": colours the selection of the outgoing editor with one of the twelve colours of
// the program's colour table. OK (or a double click on a swatch) applies the swatch last
// chosen; until one is chosen OK does nothing and the dialog stays open.
class frmCorvidelSelColor : public QDialog
{
    Q_OBJECT

public:
    frmCorvidelSelColor(Station &st, QTextEdit &rtfMsgOut, QWidget *mainWindow);
    ~frmCorvidelSelColor() override;

    ColorGrid *grid = nullptr;
    QLabel *txtExample = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void lblFColor_Click(int index);
    void lblFColor_DblClick(int index);
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void setExampleColour(const QColor &colour);

    std::unique_ptr<Ui::frmCorvidelSelColor> ui;
    Station &st;
    QTextEdit &rtfMsgOut;
    QWidget *m_mainWindow;
    int m_index = 0;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
