/*
 * Builds the recipient picker: two option buttons choose the group or the login list, and
 * optSndType_Click clears lvSend and refills it from the directory files. It also sets
 * st.gsMsgCmd, fits the name column and sorts the rows ascending by name. Typing in txtFind
 * selects the first row whose name starts with the text. Each finished click or key in the list
 * runs lvSend_Click, which either records the schedule editor's recipient or enables and disables
 * the owner's send button. The variant decides the captions, whether cmdSelect exists, the command
 * keywords, and when gsMsgCmd is set relative to the filling.
 */
#include "RecipientPicker.h"

#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "directory/GrpFile.h"
#include "directory/UsrFile.h"
#include "platform/ErrorReport.h"
#include "settings/Station.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace corvidel {

namespace {

// Widths in twips, turned into pixels through the widget's twips-per-pixel: the list's minimum
// width, the name column's minimum width, and the description column, half of which fitNameColumn
// keeps free.
constexpr double ListWidthTwips = 3450;
constexpr double NameColumnTwips = 1395;
constexpr double DescColumnTwips = 1725;

// Rows compare by the key column's text without regard to case, as the list always did;
// exact text breaks ties so that the order is the same every time.
class RecipientItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item that is not yet in a tree compares by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(column);
        const QString b = other.text(column);
        const int c = a.compare(b, Qt::CaseInsensitive);
        // For example, "Alice" and "alice" compare equal without case, so the exact text decides,
        // and "Alice" sorts first because 'A' is below 'a'.
        return c != 0 ? c < 0 : a < b;
    }
};

// The list tells the picker when the user has finished a click or a key in it, after the
// view has applied the selection that the click or key made.
class SendListView : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    // Set by the picker. It stays unset, and is never called, on a list that has no picker.
    std::function<void()> userSelected;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base handler runs first, so userSelected sees the selection that this release made.
        QTreeWidget::mouseReleaseEvent(event);
        if (userSelected)
            userSelected();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        QTreeWidget::keyPressEvent(event);
        // A modifier key pressed alone changes no selection, so it does not run the handler.
        if (userSelected && event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control &&
            event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta)
            userSelected();
    }
};

void addRow(QTreeWidget &list, const QString &text, const QString &desc, const QString &tag)
{
    auto *item = new RecipientItem(QStringList{text, desc});
    // The tag lives in a role of column 0, so it follows the row through every sort.
    item->setData(0, RecipientPicker::TagRole, tag);
    // Where a column is too narrow for a name, its tip holds it whole.
    item->setToolTip(0, text);
    if (!desc.isEmpty())
        item->setToolTip(1, desc);
    list.addTopLevelItem(item);
}

} // namespace

namespace modCorvidel {

void ShowUsers(Station &st, QTreeWidget &list)
{
    QList<UsrRecEntry> entries;
    // Rows are added for whatever entries were read, even when the read failed partway.
    const Fault fault = UsrRecLst(usrFilePath(st.gsDataPath), entries, UsrRecFilter::SendList);
    for (const UsrRecEntry &e : entries)
        addRow(list, e.login, e.desc, e.id);
    // On a failure, the error is reported and the selection is left as it stands; only a full read
    // clears it.
    if (fault) {
        reportError(*st.msgBox, QStringLiteral("modCorvidel ShowUsers"), fault);
        return;
    }
    ClearSelection(list);
}

void ShowGroups(Station &st, QTreeWidget &list)
{
    QList<GrpRecEntry> entries;
    const Fault fault = grpRecListDefined(grpFilePath(st.gsDataPath), entries);
    for (const GrpRecEntry &e : entries)
        addRow(list, e.name, QString(), e.grpNo);
    if (fault) {
        reportError(*st.msgBox, QStringLiteral("modCorvidel ShowGroups"), fault);
        return;
    }
    ClearSelection(list);
}

void ClearSelection(QTreeWidget &list)
{
    // Each row is deselected one at a time; the current item stays where it was.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        list.topLevelItem(i)->setSelected(false);
}

} // namespace modCorvidel

RecipientPicker::RecipientPicker(Station &station, Variant variant, QWidget *parent)
    : QWidget(parent), st(station), m_variant(variant)
{
    // The LAN control window gets captions without '&' mnemonics, and keyword and Select All
    // captions of its own.
    const bool console = m_variant == Variant::LanControl;

    optSndType[0] = new QRadioButton(console ? tr("Group") : tr("&Group"), this);
    optSndType[1] = new QRadioButton(console ? tr("Login") : tr("&Login"), this);
    auto *list = new SendListView(this);
    lvSend = list;
    txtFind = new QLineEdit(this);

    optSndType[0]->setObjectName(QStringLiteral("optSndType_0"));
    optSndType[1]->setObjectName(QStringLiteral("optSndType_1"));
    lvSend->setObjectName(QStringLiteral("lvSend"));
    txtFind->setObjectName(QStringLiteral("txtFind"));
    lvSend->setAccessibleName(tr("Recipients"));
    lvSend->setAccessibleDescription(
        tr("The groups or logins to send to; the selected rows receive the message"));
    txtFind->setAccessibleName(tr("Find recipient"));
    txtFind->setPlaceholderText(tr("Find a name"));
    txtFind->setAccessibleDescription(
        tr("Selects the first name in the list that starts with what is typed"));

    lvSend->setRootIsDecorated(false);
    lvSend->setUniformRowHeights(true);
    lvSend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSend->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSend->setAllColumnsShowFocus(true);
    // Sorting is the column-click handler's: the view must not sort on its own as well.
    lvSend->setSortingEnabled(false);
    lvSend->header()->setSectionsClickable(true);
    lvSend->header()->setSortIndicatorShown(false);
    lvSend->header()->setStretchLastSection(true);
    // No column has a caption before a list is chosen: no header rather than Qt's "1".
    lvSend->setHeaderHidden(true);
    // Given here and again on each fill; the list may grow with its window but never shrink below
    // this.
    lvSend->setMinimumWidth(modGeneral::twipsToPixels(ListWidthTwips, modGeneral::twipsPerPixel(this).x));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *options = new QHBoxLayout;
    options->addWidget(optSndType[0]);
    options->addWidget(optSndType[1]);
    options->addStretch();
    layout->addLayout(options);
    layout->addWidget(txtFind);
    layout->addWidget(lvSend, 1);
    // Tab goes from the find box to the list it searches.
    QWidget::setTabOrder(txtFind, lvSend);

    // The schedule editor never creates cmdSelect, so both entries stay null and every handler
    // must allow for that.
    if (m_variant != Variant::ScheduleEditor) {
        cmdSelect[0] = new QPushButton(tr("Clea&r All"), this);
        cmdSelect[1] = new QPushButton(console ? tr("Selec&t All") : tr("Select &All"), this);
        cmdSelect[0]->setObjectName(QStringLiteral("cmdSelect_0"));
        cmdSelect[1]->setObjectName(QStringLiteral("cmdSelect_1"));
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(cmdSelect[0]);
        buttons->addWidget(cmdSelect[1]);
        buttons->addStretch();
        layout->addLayout(buttons);
        for (int i = 0; i < 2; ++i) {
            cmdSelect[i]->setAutoDefault(false);
            connect(cmdSelect[i], &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
        }
    }

    for (int i = 0; i < 2; ++i) {
        connect(optSndType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the button being switched on refills the list; the one switched off reports
            // false and is ignored.
            if (on)
                optSndType_Click(i);
        });
        optSndType[i]->installEventFilter(this);
    }
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    txtFind->installEventFilter(this);
    // The list's hook rather than a signal, so the handler runs after the view has applied the
    // selection.
    list->userSelected = [this] { lvSend_Click(); };
    connect(lvSend->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvSend_ColumnClick(c); });
}

void RecipientPicker::fitNameColumn()
{
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(this);
    const int classic = modGeneral::twipsToPixels(NameColumnTwips, tpp.x);
    // Names whole where the list has room for them; the description column takes the rest.
    lvSend->resizeColumnToContents(0);
    const int room = lvSend->viewport()->width() - modGeneral::twipsToPixels(DescColumnTwips, tpp.x) / 2;
    // For example, if the minimum comes to 93 px, the viewport is 300 px and the description
    // column is 115 px, room is 300 - 57 = 243. A name column 400 px wide is cut to 243, and one
    // 60 px wide is widened to 93.
    lvSend->setColumnWidth(0, qMax(classic, qMin(lvSend->columnWidth(0), qMax(classic, room))));
}

void RecipientPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header stays hidden until a list is chosen; before that there is no name column to fit.
    if (!lvSend->isHeaderHidden())
        fitNameColumn();
}

QString RecipientPicker::rowTag(int row, const QTreeWidget &list)
{
    const QTreeWidgetItem *item = list.topLevelItem(row);
    // A row out of range has no item and gives an empty tag.
    return item ? item->data(0, TagRole).toString() : QString();
}

QString RecipientPicker::commandFor(int Index) const
{
    if (m_variant == Variant::LanControl)
        return Index == 0 ? QStringLiteral("ctg") : QStringLiteral("ctu");
    return Index == 0 ? QStringLiteral("grp") : QStringLiteral("usr");
}

void RecipientPicker::chooseList(int Index)
{
    // Indexes other than 0 and 1 are ignored.
    if (Index < 0 || Index > 1)
        return;
    // setChecked on a button that is already checked emits no toggled signal, so the handler is
    // called directly to refill the list.
    if (optSndType[Index]->isChecked())
        optSndType_Click(Index);
    else
        optSndType[Index]->setChecked(true);
}

void RecipientPicker::optSndType_Click(int Index)
{
    const bool schedule = m_variant == Variant::ScheduleEditor;
    WaitCursor hourglass(!schedule);

    if (schedule)
        m_recipientKind = Index == 0 ? QStringLiteral("Grp") : QStringLiteral("Usr");

    // Emptying the find box runs txtFind_Change when it held text, so the old list's selection
    // goes first.
    txtFind->setText(QString());
    modCorvidel::ClearSelection(*lvSend);
    // Resets Select All, Clear All and the send button to their no-selection state. It does
    // nothing if the old list was empty.
    if (!schedule)
        cmdSelect_Click(0);

    lvSend->clear();
    lvSend->setColumnCount(2);
    const modGeneral::TwipsPerPixel tpp = modGeneral::twipsPerPixel(this);
    // The list takes the width its window gives it, never less than the classic one.
    lvSend->setMinimumWidth(modGeneral::twipsToPixels(ListWidthTwips, tpp.x));
    lvSend->setHeaderHidden(false);

    if (Index == 0) {
        lvSend->setHeaderLabels({tr("Group"), QString()});
    } else if (st.gsProfileType == QLatin1String("computer")) {
        lvSend->setHeaderLabels({tr("Computer"), tr("Description")});
    } else {
        lvSend->setHeaderLabels({tr("Login"), tr("Name")});
    }

    // The send dialog names its keyword before filling; the others once the list is full.
    if (m_variant == Variant::SendDialog)
        st.gsMsgCmd = commandFor(Index);
    if (Index == 0)
        modCorvidel::ShowGroups(st, *lvSend);
    else
        modCorvidel::ShowUsers(st, *lvSend);
    if (m_variant != Variant::SendDialog)
        st.gsMsgCmd = commandFor(Index);

    fitNameColumn();

    // Each fill restarts the sort at the name column ascending, so the next click on that column
    // sorts it descending.
    m_sortColumn = 0;
    m_sortOrder = Qt::AscendingOrder;
    lvSend->sortItems(m_sortColumn, m_sortOrder);

    if (schedule)
        txtFind->setFocus(Qt::OtherFocusReason);
    Q_EMIT listChosen(Index);
}

void RecipientPicker::optSndType_MouseUp()
{
    txtFind->setFocus(Qt::MouseFocusReason);
}

void RecipientPicker::txtFind_Change()
{
    // Every change clears the selection first, so emptying the box leaves no row selected.
    modCorvidel::ClearSelection(*lvSend);
    const QString find = txtFind->text();
    if (find.isEmpty())
        return;
    for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvSend->topLevelItem(i);
        // Only the name column is searched, in the current display order. For example, with
        // "Joan", "john" and "Jones" sorted ascending, "jo" selects "Joan"; after a descending
        // sort it selects "Jones".
        if (item->text(0).startsWith(find, Qt::CaseInsensitive)) {
            // NoUpdate moves the current item without changing the selection; the next line
            // selects the one row itself.
            lvSend->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            lvSend->scrollToItem(item);
            item->setSelected(true);
            return;
        }
    }
}

bool RecipientPicker::txtFind_KeyDown(int keyCode)
{
    if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return false;
    lvSend->setFocus(Qt::OtherFocusReason);
    // Enter acts as a click in the list, so the buttons or the schedule recipient follow the row
    // the search selected.
    lvSend_Click();
    // The schedule editor lets Enter through to its window.
    return m_variant != Variant::ScheduleEditor;
}

void RecipientPicker::lvSend_Click()
{
    if (m_variant == Variant::ScheduleEditor) {
        // The first selected row in display order gives the recipient. A tag that is not a number
        // also yields 0, the same as no selection.
        m_recipientNumber = 0;
        for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
            if (lvSend->topLevelItem(i)->isSelected()) {
                m_recipientNumber = rowTag(i, *lvSend).trimmed().toInt();
                break;
            }
        }
        Q_EMIT recipientClicked();
        return;
    }

    // Set only while Select All is selecting rows; in that time the handler leaves the buttons as
    // Select All sets them.
    if (m_bSelectAll)
        return;
    m_bSelected = false;
    for (int i = 0; i < lvSend->topLevelItemCount(); ++i) {
        if (lvSend->topLevelItem(i)->isSelected()) {
            m_bSelected = true;
            break;
        }
    }
    if (m_bSelected) {
        // Clear All is enabled here only in the LAN control window, and no window's Clear All is
        // disabled here.
        setButtonEnabled(m_cmdSend, true);
        if (m_variant == Variant::LanControl)
            setButtonEnabled(cmdSelect[0], true);
    } else {
        setButtonEnabled(m_cmdSend, false);
    }
    Q_EMIT recipientClicked();
}

void RecipientPicker::lvSend_ColumnClick(int column)
{
    // An empty list keeps its sort state, so the header clicks it receives do nothing.
    if (lvSend->topLevelItemCount() == 0)
        return;
    // A click on the sorted column reverses its order, and a click on another column sorts it
    // ascending.
    if (column == m_sortColumn) {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    lvSend->sortItems(m_sortColumn, m_sortOrder);
    // Rows move under the selection when sorted, so it is cleared and the view returns to the
    // first row.
    modCorvidel::ClearSelection(*lvSend);
    lvSend->scrollToItem(lvSend->topLevelItem(0));
}

void RecipientPicker::cmdSelect_Click(int Index)
{
    // Does nothing where the buttons do not exist (the schedule editor) or the list is empty. An
    // Index other than 0 or 1 does nothing either.
    if (!cmdSelect[0] || lvSend->topLevelItemCount() == 0)
        return;
    // Select All enables Clear All and Send and disables itself; Clear All does the reverse and
    // returns focus to the find box.
    if (Index == 1) {
        m_bSelectAll = true;
        for (int i = 0; i < lvSend->topLevelItemCount(); ++i)
            lvSend->topLevelItem(i)->setSelected(true);
        setButtonEnabled(cmdSelect[0], true);
        setButtonEnabled(cmdSelect[1], false);
        setButtonEnabled(m_cmdSend, true);
        lvSend->setFocus(Qt::OtherFocusReason);
        m_bSelectAll = false;
    } else if (Index == 0) {
        modCorvidel::ClearSelection(*lvSend);
        setButtonEnabled(cmdSelect[0], false);
        setButtonEnabled(cmdSelect[1], true);
        setButtonEnabled(m_cmdSend, false);
        txtFind->setFocus(Qt::OtherFocusReason);
    }
}

void RecipientPicker::setButtonEnabled(QPushButton *button, bool on)
{
    // Tolerates null, since the send button stays null until setSendButton and cmdSelect stays
    // null in the schedule editor.
    if (button && button->isEnabled() != on)
        button->setEnabled(on);
}

bool RecipientPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        // A key that txtFind_KeyDown swallows goes no further, so the line edit never sees that
        // Enter.
        if (txtFind_KeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == optSndType[0] || watched == optSndType[1])) {
        // After the button has taken the click, so the focus it takes moves on to the find box.
        QMetaObject::invokeMethod(
            this, [this] { optSndType_MouseUp(); }, Qt::QueuedConnection);
    }
    // Every event not swallowed above reaches the watched widget as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace corvidel
