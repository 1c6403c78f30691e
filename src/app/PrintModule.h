// Printing lives in a module of its own, corvidel-print.so, opened on the first print: a station
// that never prints, as most never do, does not load Qt Print Support.
#pragma once

#include "platform/Fault.h"

#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace corvidel::printing {

// What the module offers; the same compiler and Qt build the program and the module.
struct Api
{
    QPrinter *(*newPrinter)();
    void (*deletePrinter)(QPrinter *printer);
    // The platform's print dialog: false when the user cancelled it.
    bool (*choosePrinter)(QPrinter &printer, QWidget *parent);
    // Prints `doc`; a fault when there is no printer, or it is not valid, or the job never started.
    Fault (*printDocument)(QTextDocument &doc, QPrinter &printer);
};

// The module's functions, opened once; null, with `why` saying where it was looked for, when
// it is not there.
const Api *api(QString *why);

// A folder to look in before the program's own (tests give the build's program folder).
void setModuleFolder(const QString &folder);

// The printers the module makes are deleted by the module.
struct PrinterDeleter
{
    void operator()(QPrinter *printer) const;
};

} // namespace corvidel::printing
