// What the outgoing editor's selection looks like to the toolbar: its styles, bullets and size,
// each one value or mixed.
#pragma once

#include <QtGlobal>

class QTextCharFormat;
class QTextDocument;
class QTextEdit;

namespace corvidel {

// One value seen over several runs of text: whether all agreed.
template<typename T>
struct Agreement
{
    bool any = false;
    bool mixed = false;
    T value{};

    void see(const T &v)
    {
        if (!any) {
            any = true;
            value = v;
        } else if (!(v == value)) {
            mixed = true;
        }
    }
};

// The styles and size of the selection (of the caret's format when nothing is selected),
// each either one value or mixed.
struct SelectionState
{
    Agreement<bool> bold, italic, underline, bullet;
    Agreement<qreal> size;

    void seeFormat(const QTextCharFormat &f, const QTextDocument &doc);
};

SelectionState selectionState(const QTextEdit &edit);

} // namespace corvidel
