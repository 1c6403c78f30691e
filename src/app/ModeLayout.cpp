// Places the main window's parts by mode and size, after the classic layout's table.
#include "ModeLayout.h"

#include "ui_frmCorvidel.h"

#include "widgets/WindowHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace corvidel {

namespace {

// The window's parts by mode and size, in twips: the outer window height of the classic
// desktop (title bar and borders included), the frames' tops and heights and the editors'
// heights.
struct FormLayout
{
    int window;
    int outTop;
    int outHeight;
    int rtfOut;
    int incTop;
    int incHeight;
    int rtfIn;
};

FormLayout layoutFor(bool admin, bool small)
{
    if (admin)
        return small ? FormLayout{5715, 570, 1905, 1605, 2580, 2385, 1605}
                     : FormLayout{6900, 570, 2505, 2205, 3150, 2985, 2205};
    return small ? FormLayout{2910, 0, 1905, 1605, 60, 2385, 1605}
                 : FormLayout{3510, 0, 2505, 2205, 60, 2985, 2205};
}

// What the classic desktop took from the window height outside the frames' coordinates: a
// title bar of 19 pixels and two sizing borders of 4 (405 twips), and on administrator
// stations the menu bar of 20 pixels (300 twips). Here the window manager adds its own title
// bar and the menu bar takes what the style needs, so the rest is the window's inner part.
constexpr int kClassicTitleAndBordersTwips = 405;
constexpr int kClassicMenuBarTwips = 300;
// The frames' left and right margin in the window.
constexpr int kFrameSideTwips = 60;

} // namespace

// Keeps the user label on the right of its frame's title line, where it does not cover the
// editor below.
class TitleLinePlacer : public QObject
{
public:
    TitleLinePlacer(QGroupBox *frame, QLabel *label) : QObject(frame), m_frame(frame), m_label(label)
    {
        frame->installEventFilter(this);
    }

    // The right half of the title line, so that a longer user name needs no new placing.
    void place()
    {
        const int band = std::max(m_frame->contentsRect().top(), 1);
        const int half = m_frame->width() / 2;
        m_label->setGeometry(half, 0, std::max(m_frame->width() - half - 8, 1), band);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    QGroupBox *m_frame;
    QLabel *m_label;
};

ModeLayout::ModeLayout(QMainWindow &window, Ui::frmCorvidel &form) : m_window(window), ui(form)
{
    ui.layOutMsg->removeWidget(ui.lblMsgUser);
    m_userLabelPlacer = new TitleLinePlacer(ui.fraOutMsg, ui.lblMsgUser);
    // The table places the parts; fixed spacers between them carry its gaps.
    QVBoxLayout *lay = ui.layMain;
    const int side = modGeneral::twipsToPixels(kFrameSideTwips, modGeneral::twipsPerPixel(&m_window).x);
    lay->setSpacing(0);
    lay->setContentsMargins(side, 0, side, 0);
    m_spcTop = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spcToolBar = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spcFrames = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    lay->insertItem(lay->indexOf(ui.fraIncMsg), m_spcFrames);
    lay->insertItem(lay->indexOf(ui.fraOutMsg), m_spcToolBar);
    lay->insertItem(0, m_spcTop);
    lay->addStretch(1);
    // Inside the frames: the editor under the title, the count and buttons under the editor.
    for (QGroupBox *frame : {ui.fraOutMsg, ui.fraIncMsg}) {
        frame->layout()->setContentsMargins(side, 0, side, side);
        frame->layout()->setSpacing(side);
    }
}

void ModeLayout::apply(bool admin, bool small)
{
    // Positions are taken from the table's twips as whole-pixel edges, so that rounding
    // never opens or closes a gap between two parts.
    const FormLayout l = layoutFor(admin, small);
    const double ty = modGeneral::twipsPerPixel(&m_window).y;
    const auto px = [ty](int twips) { return modGeneral::twipsToPixels(twips, ty); };
    const int inner = l.window - kClassicTitleAndBordersTwips - (admin ? kClassicMenuBarTwips : 0);
    const int toolBarGap = px(kFrameSideTwips);
    if (admin) {
        m_spcTop->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        ui.picToolBar->setFixedHeight(px(l.outTop) - toolBarGap);
        m_spcToolBar->changeSize(0, toolBarGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        ui.fraOutMsg->setFixedHeight(px(l.outTop + l.outHeight) - px(l.outTop));
        m_spcFrames->changeSize(0, px(l.incTop) - px(l.outTop + l.outHeight), QSizePolicy::Minimum,
                                QSizePolicy::Fixed);
    } else {
        m_spcTop->changeSize(0, px(l.incTop), QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_spcToolBar->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_spcFrames->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    ui.fraIncMsg->setFixedHeight(px(l.incTop + l.incHeight) - px(l.incTop));
    // The editors keep the table's heights as far as the toolkit's frame title and buttons
    // leave room for them.
    const auto fit = [](QGroupBox *frame, QWidget *editor, int twipsHeight, int below) {
        const QMargins m = frame->contentsMargins();
        const QMargins lm = frame->layout()->contentsMargins();
        const int room = frame->height() - m.top() - m.bottom() - lm.top() - lm.bottom() - below;
        editor->setFixedHeight(std::max(0, std::min(twipsHeight, room)));
    };
    ui.fraOutMsg->ensurePolished();
    ui.fraIncMsg->ensurePolished();
    fit(ui.fraOutMsg, ui.rtfMsgOut, px(l.rtfOut), 0);
    fit(ui.fraIncMsg, ui.rtfMsgIn, px(l.rtfIn),
        ui.layMsgNav->sizeHint().height() + ui.fraIncMsg->layout()->spacing());
    // The window's least size follows the parts now shown before the height is set.
    ui.layMain->activate();
    m_window.layout()->activate();
    m_userLabelPlacer->place();
    const int menuHeight = admin ? m_window.menuBar()->sizeHint().height() : 0;
    m_window.resize(m_window.width(), menuHeight + px(inner));
}

} // namespace corvidel
