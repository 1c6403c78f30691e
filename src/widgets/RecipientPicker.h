#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace corvidel {

struct Station;

// Filling and clearing a recipient list from the shared directory files. Rows carry their
// record's identifier in RecipientPicker::TagRole of column 0, never shown.
namespace modCorvidel {
// Appends one row per profile whose SndList is "y" and whose login is not blank (tag: Id as
// stored), then clears the selection. A failure is reported; rows added before it stay.
void ShowUsers(Station &st, QTreeWidget &list);
// Appends one row per named group (tag: GrpNo as stored), then clears the selection.
void ShowGroups(Station &st, QTreeWidget &list);
void ClearSelection(QTreeWidget &list);
} // namespace modCorvidel

// The recipient picker every addressing window shows: the pair optSndType (0 the group list,
// 1 the user list), the list lvSend and the find box txtFind, plus the pair cmdSelect
// (0 Clear All, 1 Select All) where the owner has it. The owner's send button is handed in
// with setSendButton; the picker enables and disables it as the selection handlers decide.
class RecipientPicker : public QWidget
{
    Q_OBJECT

public:
    // Which window the picker sits in; they differ in keywords, captions, buttons and in what
    // a click in the list does.
    enum class Variant { SendDialog, ScheduleEditor, LanControl };

    static constexpr int TagRole = Qt::UserRole;

    RecipientPicker(Station &st, Variant variant, QWidget *parent = nullptr);

    std::array<QRadioButton *, 2> optSndType{};
    QTreeWidget *lvSend = nullptr;
    QLineEdit *txtFind = nullptr;
    // Null in the schedule editor, which has no Select All / Clear All.
    std::array<QPushButton *, 2> cmdSelect{};

    Variant variant() const { return m_variant; }
    void setSendButton(QPushButton *cmdSend) { m_cmdSend = cmdSend; }

    // Chooses a list as a click on the option would, refilling it even when it is already
    // the chosen one.
    void chooseList(int Index);

    void optSndType_Click(int Index);
    void optSndType_MouseUp();
    void txtFind_Change();
    // Returns whether the key was swallowed.
    bool txtFind_KeyDown(int keyCode);
    void lvSend_Click();
    void lvSend_ColumnClick(int column);
    void cmdSelect_Click(int Index);

    // The send dialog's any-row-selected flag (BuildSendList also writes it).
    bool anyRowSelected() const { return m_bSelected; }
    void setAnyRowSelected(bool on) { m_bSelected = on; }
    // The schedule editor's remembered recipient (tag of the first selected row, 0 for none)
    // and recipient kind ("Grp" or "Usr").
    int recipientNumber() const { return m_recipientNumber; }
    QString recipientKind() const { return m_recipientKind; }

    // The row's tag as stored in the file.
    static QString rowTag(int row, const QTreeWidget &list);

Q_SIGNALS:
    // After every run of the list's click handler (a click, a key in the list, Enter in the
    // find box): the schedule editor checks its entry here.
    void recipientClicked();
    // After a list was chosen and filled.
    void listChosen(int Index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setButtonEnabled(QPushButton *button, bool on);
    // The name column as wide as its longest name, as far as the list has room.
    void fitNameColumn();
    QString commandFor(int Index) const;

    Station &st;
    const Variant m_variant;
    QPushButton *m_cmdSend = nullptr;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_bSelected = false;
    bool m_bSelectAll = false;
    int m_recipientNumber = 0;
    QString m_recipientKind;
};

} // namespace corvidel
