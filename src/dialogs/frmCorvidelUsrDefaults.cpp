/*
 * Edits the user's profile defaults: arrival sound and sound type, and the size, bold, italic and
 * colour of new text. A live example label shows the font and colour. The grid and the checkboxes
 * change only the example, and OK reads the values back from the controls and the example's
 * palette. OK validates the size, writes every value into the station, saves it with
 * gsUserData("set"), sets gbUsrUpdate and closes. If the save fails, an error is reported and the
 * dialog stays open. The sound list merges the program folder with the site "sounds" folders, and
 * Play resolves the shown name back to a path through the item data.
 */
#include "frmCorvidelUsrDefaults.h"

#include "ui_frmCorvidelUsrDefaults.h"

#include "ColorGrid.h"
#include "platform/ErrorReport.h"
#include "platform/MsgBoxBlock.h"
#include "platform/modGeneral.h"
#include "settings/Station.h"
#include "settings/UserProfile.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace corvidel {

namespace {

// A font size the record can keep: a whole number from 6 to 72.
bool validFontSize(const QString &text, int *size = nullptr)
{
    // The length test comes before parsing: "100" is rejected unread, "05" parses to 5 and then
    // fails the range, and "08" passes as 8.
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The parsed value is written to *size even when it falls outside the range, but the false
    // return tells the caller to ignore it.
    const int n = text.toInt();
    if (size)
        *size = n;
    return n >= frmCorvidelUsrDefaults::MinFontSize && n <= frmCorvidelUsrDefaults::MaxFontSize;
}

QStringList wavFilesIn(const QString &folder)
{
    // Only regular files are listed, sorted by name; a folder that does not exist gives an empty
    // list.
    return QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
}

} // namespace

frmCorvidelUsrDefaults::frmCorvidelUsrDefaults(Station &station, QWidget *mainWindow, QComboBox *mainFontSize,
                                               Player play)
    : QDialog(mainWindow), ui(std::make_unique<Ui::frmCorvidelUsrDefaults>()), st(station),
      m_mainWindow(mainWindow), m_mainFontSize(mainFontSize), m_play(std::move(play))
{
    ui->setupUi(this);
    modGeneral::keepTitleWhole(this);
    optSndType = {ui->optSndType_0, ui->optSndType_1};
    comWavFil = ui->comWavFil;
    cmdPlay = ui->cmdPlay;
    comFontSize = ui->comFontSize;
    chkBold = ui->chkBold;
    chkItalic = ui->chkItalic;
    txtExample = ui->txtExample;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;
    // The grid is placed inside the default-text frame, which owns it.
    grid = new ColorGrid(st.glColor, ui->fraDefText);
    // replaceWidget returns the placeholder's layout item; deleting it frees only the item, so the
    // placeholder widget is deleted separately.
    delete ui->layDefText->replaceWidget(ui->grdHolder, grid);
    delete ui->grdHolder;
    // The grid is made after the other controls; Tab meets it before the buttons.
    setTabOrder(chkItalic, grid->swatch(1));
    // Chains swatch 1 → 2 → … → Count, so Tab walks the swatches in order.
    for (int i = 1; i < ColorGrid::Count; ++i)
        setTabOrder(grid->swatch(i), grid->swatch(i + 1));
    setTabOrder(grid->swatch(ColorGrid::Count), cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    // Text typed into either box is never added to its list.
    comWavFil->setInsertPolicy(QComboBox::NoInsert);
    comFontSize->setInsertPolicy(QComboBox::NoInsert);
    comFontSize->setAccessibleName(tr("Font Size"));

    comFontSize->addItems({QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                           QStringLiteral("18"), QStringLiteral("24")});

    connect(chkBold, &QCheckBox::clicked, this, &frmCorvidelUsrDefaults::chkBold_Click);
    connect(chkItalic, &QCheckBox::clicked, this, &frmCorvidelUsrDefaults::chkItalic_Click);
    connect(comFontSize, &QComboBox::textActivated, this, &frmCorvidelUsrDefaults::comFontSize_Click);
    // A typed size shows in the example as soon as it is one the record can keep.
    connect(comFontSize, &QComboBox::editTextChanged, this, &frmCorvidelUsrDefaults::setExampleSize);
    connect(grid, &ColorGrid::clicked, this, &frmCorvidelUsrDefaults::lblFColor_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmCorvidelUsrDefaults::cmdPlay_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmCorvidelUsrDefaults::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCorvidelUsrDefaults::cmdCancel_Click);
    Form_Load();
}

frmCorvidelUsrDefaults::~frmCorvidelUsrDefaults() = default;

void frmCorvidelUsrDefaults::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty profile size becomes "10" in the station itself, before the user has accepted
    // anything.
    if (st.gsUsrFontSize.isEmpty())
        st.gsUsrFontSize = QStringLiteral("10");
    comFontSize->setCurrentText(st.gsUsrFontSize);
    setExampleSize(st.gsUsrFontSize);

    chkBold->setChecked(st.gsUsrBold == QLatin1String("t"));
    chkItalic->setChecked(st.gsUsrItalic == QLatin1String("t"));
    // setChecked does not emit clicked, so the handlers are called directly to bring the example
    // font into line.
    chkBold_Click();
    chkItalic_Click();

    // The example's own colour stays unless the profile's colour is one of the swatches.
    setExampleColour(0);
    bool ok = false;
    // The profile keeps the colour as a decimal string: "255" is accepted if a swatch holds it,
    // while "-1", "abc" or anything above 0xFFFFFF leads to frameOnly(0).
    const qlonglong colour = st.gsUsrFontColor.trimmed().toLongLong(&ok);
    if (ok && colour >= 0 && colour <= 0xFFFFFF && grid->frameColour(std::uint32_t(colour)))
        setExampleColour(std::uint32_t(colour));
    else
        grid->frameOnly(0);

    // The list must be filled before the stored name is set, so that the name can match an entry.
    ListWavFiles();
    comWavFil->setCurrentText(st.gsUsrWavFile);

    // "u" selects the second button and any other value the first; OK writes "g" back for the
    // first.
    optSndType[st.gsUsrSndType == QLatin1String("u") ? 1 : 0]->setChecked(true);

    adjustSize();
    if (m_mainWindow)
        modGeneral::CenterForm(this, QStringLiteral("Form"), m_mainWindow, &st);
    QApplication::restoreOverrideCursor();
}

void frmCorvidelUsrDefaults::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    modGeneral::CenterOnceFramed(this, m_placedWithFrame, m_mainWindow, &st);
    cmdCancel->setFocus(Qt::OtherFocusReason);
}

void frmCorvidelUsrDefaults::ListWavFiles()
{
    comWavFil->clear();
    // "None" carries no path; Play treats it as the plain beep.
    comWavFil->addItem(QStringLiteral("None"));
    QStringList seen;
    // The program folder comes first, then the site "sounds" folders. Because of the seen list, a
    // "ding.wav" found in both is listed once, with the program folder's path as its data.
    QStringList folders{st.gsAppPath};
    folders << modGeneral::SiteDataFolders(QStringLiteral("sounds"));
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QString &name : wavFilesIn(folder)) {
            // The program folder's sound of a name is the one played.
            if (seen.contains(name))
                continue;
            seen << name;
            comWavFil->addItem(name, QDir(folder).filePath(name));
        }
    }
}

QString frmCorvidelUsrDefaults::soundPath(const QString &name) const
{
    // A listed name is resolved through the path stored with its entry.
    const int index = comWavFil->findText(name, Qt::MatchExactly);
    if (index >= 0)
        return comWavFil->itemData(index).toString();
    // A typed name that is no plain file name stands for nothing.
    if (name.contains(QLatin1Char('/')))
        return QString();
    // A typed name is tried only in the program folder, and only an existing regular file is
    // returned.
    const QString path = modGeneral::SoundFilePath(st.gsAppPath, name);
    return QFileInfo(path).isFile() ? path : QString();
}

void frmCorvidelUsrDefaults::cmdPlay_Click()
{
    if (!m_play)
        return;
    const QString name = comWavFil->currentText();
    if (name == QLatin1String("None")) {
        m_play(QString());
        return;
    }
    const QString path = soundPath(name);
    // A name that resolves to nothing plays nothing, and no message is shown.
    if (!path.isEmpty())
        m_play(path);
}

void frmCorvidelUsrDefaults::chkBold_Click()
{
    QFont f = txtExample->font();
    f.setBold(chkBold->isChecked());
    txtExample->setFont(f);
}

void frmCorvidelUsrDefaults::chkItalic_Click()
{
    QFont f = txtExample->font();
    f.setItalic(chkItalic->isChecked());
    txtExample->setFont(f);
}

void frmCorvidelUsrDefaults::comFontSize_Click()
{
    setExampleSize(comFontSize->currentText());
}

void frmCorvidelUsrDefaults::setExampleSize(const QString &text)
{
    int size = 0;
    // While "14" is being typed, the first "1" fails validation and leaves the example as it was.
    if (!validFontSize(text, &size))
        return;
    QFont f = txtExample->font();
    f.setPointSize(size);
    txtExample->setFont(f);
}

void frmCorvidelUsrDefaults::setExampleColour(std::uint32_t ref)
{
    QPalette pal = txtExample->palette();
    pal.setColor(QPalette::WindowText, colourFromRef(ref));
    txtExample->setPalette(pal);
}

std::uint32_t frmCorvidelUsrDefaults::exampleColour() const
{
    // The saved colour is whatever the example shows: the last clicked swatch, the profile colour,
    // or the colour set at load.
    return refFromColour(txtExample->palette().color(QPalette::WindowText));
}

void frmCorvidelUsrDefaults::lblFColor_Click(int index)
{
    // Unlike the colour dialog, no index is kept; the example's palette alone carries the choice.
    grid->frameOnly(index);
    setExampleColour(grid->swatch(index)->colorRef());
}

void frmCorvidelUsrDefaults::cmdOk_Click()
{
    const QString size = comFontSize->currentText();
    // A typed size is checked only here; the example simply ignores invalid sizes.
    if (!validFontSize(size)) {
        st.gtMsgBox = {
            QStringLiteral("popup"),
            msgicon::Exclamation,
            tr("The font size must be a whole number from %1 to %2...").arg(MinFontSize).arg(MaxFontSize),
            tr("&OK"),
            QString(),
            QString(),
            0};
        st.msgBox->ownBox(st.gtMsgBox);
        comFontSize->setFocus(Qt::OtherFocusReason);
        comFontSize->lineEdit()->selectAll();
        return;
    }
    // The station fields are set before the save; if the save fails they keep the new values while
    // the dialog stays open.
    st.gsUsrFontSize = size;
    if (m_mainFontSize)
        m_mainFontSize->setCurrentText(size);
    st.gsUsrBold = chkBold->isChecked() ? QStringLiteral("t") : QStringLiteral("f");
    st.gsUsrItalic = chkItalic->isChecked() ? QStringLiteral("t") : QStringLiteral("f");
    // The same colour is kept twice, as a number and as its decimal string: 255 and "255".
    st.glFontColor = exampleColour();
    st.gsUsrFontColor = QString::number(st.glFontColor);
    // The name is stored as shown, "None" included.
    st.gsUsrWavFile = comWavFil->currentText();
    st.gsUsrSndType = optSndType[0]->isChecked() ? QStringLiteral("g") : QStringLiteral("u");
    if (const Fault f = modCorvidel::gsUserData(st, QStringLiteral("set"))) {
        // The dialog stays, so the user can try again or leave.
        reportError(*st.msgBox, modCorvidel::UserDataWhere, f);
        return;
    }
    // The flag lets the main window apply the new defaults on its next activation.
    st.gbUsrUpdate = true;
    hide();
    done(QDialog::Accepted);
}

void frmCorvidelUsrDefaults::cmdCancel_Click()
{
    reject();
}

void frmCorvidelUsrDefaults::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        event->accept();
        reject();
        return;
    }
    // Enter in a box is no OK: the buttons take no default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvidel
