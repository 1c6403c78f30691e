#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmCorvidelUsrDefaults;
}

namespace corvidel {

class ColorGrid;
struct Station;

// "User Defaults": the current user's own preferences in their profile record: the list the
// send dialog opens with, the arrival sound, and the size, style and colour of new message
// text, with a live example. OK writes them to the record and has the main window apply them
// on its next activation; leaving any other way writes nothing.
class frmCorvidelUsrDefaults : public QDialog
{
    Q_OBJECT

public:
    // Plays a sound file for the "Play" button; an empty path is the plain beep of "None".
    using Player = std::function<void(const QString &path)>;

    // The smallest and largest font size taken: the record keeps two characters for it.
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 72;

    // `mainFontSize` is the main window's font size box, which OK sets too (may be null).
    frmCorvidelUsrDefaults(Station &st, QWidget *mainWindow, QComboBox *mainFontSize, Player play);
    ~frmCorvidelUsrDefaults() override;

    std::array<QRadioButton *, 2> optSndType{};
    QComboBox *comWavFil = nullptr;
    QPushButton *cmdPlay = nullptr;
    QComboBox *comFontSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    ColorGrid *grid = nullptr;
    QLabel *txtExample = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

    void ListWavFiles();
    void chkBold_Click();
    void chkItalic_Click();
    void comFontSize_Click();
    void lblFColor_Click(int index);
    void cmdPlay_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The example's text colour, as the colour table keeps colours.
    std::uint32_t exampleColour() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void setExampleSize(const QString &text);
    void setExampleColour(std::uint32_t ref);
    // The file a sound name stands for: the program folder's first, then the site's.
    QString soundPath(const QString &name) const;

    std::unique_ptr<Ui::frmCorvidelUsrDefaults> ui;
    Station &st;
    QWidget *m_mainWindow;
    QComboBox *m_mainFontSize;
    Player m_play;
    bool m_placedWithFrame = false;
};

} // namespace corvidel
