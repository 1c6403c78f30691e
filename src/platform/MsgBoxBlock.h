#pragma once

#include <QString>

namespace corvidel {

// Parameter block of the program's own message box (frmCorvidelMsgBox). The caller fills
// every field but iResult, shows the box and reads iResult: the number (1 to 3) of the
// button pressed, or 0 when the box was closed without one.
struct MsgBoxBlock
{
    QString sOwner; // placement key: "openfile", "popup", "system", "schedule", else the screen
    int iIcon = 0;  // 1 question, 2 information, 3 exclamation, 4 critical
    QString sMsg;
    QString sBtn1;
    QString sBtn2;
    QString sBtn3;
    int iResult = 0;
};

namespace msgicon {
inline constexpr int Question = 1;
inline constexpr int Information = 2;
inline constexpr int Exclamation = 3;
inline constexpr int Critical = 4;
} // namespace msgicon

} // namespace corvidel
