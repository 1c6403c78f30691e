#pragma once

#include "platform/MsgBoxBlock.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmCorvidelMsgBox;
}

namespace corvidel {

struct Station;

// The windows a box can be placed over, by placement key ("openfile", "popup", "system",
// "schedule").
using MsgBoxOwners = QHash<QString, QPointer<QWidget>>;

// Carriage returns (alone or before a line feed) as line breaks, for display.
QString withLineBreaks(const QString &text);

// The program's own modal message box over the parameter block gtMsgBox: up to three
// freely named buttons, one of four icons, placed over the window that asked. It is loaded
// when constructed; exec() returns the number of the button pressed, as iResult holds it.
class frmCorvidelMsgBox : public QDialog
{
    Q_OBJECT

public:
    // `st` (may be null) receives the work area figures when the box centres on the screen.
    frmCorvidelMsgBox(MsgBoxBlock &gtMsgBox, const MsgBoxOwners &owners, Station *st,
                      QWidget *parent = nullptr);
    ~frmCorvidelMsgBox() override;

    // Index 0 shows the icon; 1 to 4 hold the question, information, exclamation and
    // critical pictures, never shown.
    std::array<QLabel *, 5> imgMsgBox{};
    QLabel *lblMsgBox = nullptr;
    // Numbered as the buttons are, 1 to 3; element 0 is unused.
    std::array<QPushButton *, 4> cmdMsgBox{};
    QLineEdit *txtSetFocus = nullptr;

    void cmdMsgBox_Click(int Index);

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void placeByOwner();

    std::unique_ptr<Ui::frmCorvidelMsgBox> ui;
    MsgBoxBlock &gtMsgBox;
    const MsgBoxOwners &m_owners;
    Station *m_station;
    bool m_arrowPointer = false;
    bool m_placedWithFrame = false;
    bool m_unloaded = false;
};

} // namespace corvidel
