// The text of the editors' Print command (the printing itself is in corvidel-print.so).
#include "EditorPrinting.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace corvidel {

std::unique_ptr<QTextDocument> printableDocument(const QTextEdit &editor)
{
    const QTextCursor selection = editor.textCursor();
    std::unique_ptr<QTextDocument> doc;
    if (selection.hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        QTextCursor(doc.get()).insertFragment(selection.selection());
    } else {
        doc.reset(editor.document()->clone());
    }
    // Text without a font of its own prints in the selection's font and size.
    const QFont selectionFont = editor.currentCharFormat().font().resolve(editor.document()->defaultFont());
    QFont base = doc->defaultFont();
    base.setFamily(selectionFont.family());
    base.setPointSizeF(selectionFont.pointSizeF());
    doc->setDefaultFont(base);
    return doc;
}

} // namespace corvidel
