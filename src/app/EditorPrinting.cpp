// The print job of the editors' Print command.
#include "EditorPrinting.h"

#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace corvidel {

namespace {

Fault printerFault(const QPrinter &printer)
{
    const QString name =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    QString text = QStringLiteral("Printer error");
    if (!name.isEmpty())
        text += QStringLiteral(" (") + name + QLatin1Char(')');
    return {errnum::PrinterError, text};
}

} // namespace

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

Fault printDocument(QTextDocument &doc, QPrinter &printer)
{
    // Without any printer Qt falls back to PDF output with no file: nowhere to print to.
    if (printer.outputFileName().isEmpty() &&
        (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()))
        return {errnum::PrinterError,
                QStringLiteral("Printer error: no printer is set up on this computer; nothing was printed")};
    if (!printer.isValid())
        return printerFault(printer);
    doc.print(&printer);
    // QTextDocument::print says nothing when its painter cannot begin: a job that started and
    // ended leaves the printer idle, one that never started does not.
    if (printer.printerState() != QPrinter::Idle)
        return printerFault(printer);
    return {};
}

} // namespace corvidel
