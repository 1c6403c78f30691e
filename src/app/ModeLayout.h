// The main window's parts placed by mode and size: the heights of the classic layout in
// twips, applied as whole pixels, with fixed gaps between the parts.
#pragma once

class QMainWindow;
class QSpacerItem;

namespace Ui {
class frmCorvidel;
}

namespace corvidel {

class TitleLinePlacer;

class ModeLayout
{
public:
    // Sets up the window's spacing and the user label's place on the outgoing frame's title
    // line, once, as the window is built.
    ModeLayout(QMainWindow &window, Ui::frmCorvidel &ui);

    // The frames', editors' and window's heights of the administrator's or the client's
    // layout, normal or small; the parts of the other mode are hidden by then.
    void apply(bool admin, bool small);

private:
    QMainWindow &m_window;
    Ui::frmCorvidel &ui;
    QSpacerItem *m_spcTop = nullptr;
    QSpacerItem *m_spcToolBar = nullptr;
    QSpacerItem *m_spcFrames = nullptr;
    TitleLinePlacer *m_userLabelPlacer = nullptr;
};

} // namespace corvidel
