// The selection's styles and size, read run by run from the outgoing editor's document.
#include "SelectionState.h"

#include "richtext/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace corvidel {

namespace {

bool isBold(const QTextCharFormat &f)
{
    return f.fontWeight() >= QFont::Bold;
}

qreal pointSize(const QTextCharFormat &f, const QTextDocument &doc)
{
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
}

} // namespace

void SelectionState::seeFormat(const QTextCharFormat &f, const QTextDocument &doc)
{
    bold.see(isBold(f));
    italic.see(f.fontItalic());
    underline.see(f.fontUnderline());
    size.see(pointSize(f, doc));
}

SelectionState selectionState(const QTextEdit &edit)
{
    SelectionState s;
    const QTextDocument &doc = *edit.document();
    const QTextCursor c = edit.textCursor();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    for (QTextBlock b = doc.findBlock(start); b.isValid(); b = b.next()) {
        s.bullet.see(richtext::isBulleted(QTextCursor(b)));
        if (c.hasSelection()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() + f.length() > start && f.position() < end)
                    s.seeFormat(f.charFormat(), doc);
            }
        }
        if (b.contains(end) || b.position() >= end)
            break;
    }
    // The caret, or a selection of paragraph ends only, has the format typing would use.
    if (!s.bold.any)
        s.seeFormat(edit.currentCharFormat(), doc);
    return s;
}

} // namespace corvidel
