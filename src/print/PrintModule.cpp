// corvidel-print.so: the station's printing, opened on the first print (app/PrintModule.h).
#include "app/PrintModule.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

using corvidel::Fault;
namespace errnum = corvidel::errnum;

Fault printerFault(const QPrinter &printer)
{
    const QString name =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    QString text = QStringLiteral("Printer error");
    if (!name.isEmpty())
        text += QStringLiteral(" (") + name + QLatin1Char(')');
    return {errnum::PrinterError, text};
}

QPrinter *newPrinter()
{
    return new QPrinter(QPrinter::HighResolution);
}

void deletePrinter(QPrinter *printer)
{
    delete printer;
}

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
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

const corvidel::printing::Api kApi{newPrinter, deletePrinter, choosePrinter, printDocument};

} // namespace

extern "C" Q_DECL_EXPORT const corvidel::printing::Api *corvidel_print_api()
{
    return &kApi;
}
