// Print's job for an editor: the text to print taken from it, then printed, with the faults a
// printer can raise that Qt itself does not report.
#pragma once

#include "platform/Fault.h"

#include <memory>

class QPrinter;
class QTextDocument;
class QTextEdit;

namespace corvidel {

// The selection, or the whole text when nothing is selected, in the selection's font and size
// where the text has none of its own. Taken before the printer is chosen: the editor may
// change while its dialog is open.
std::unique_ptr<QTextDocument> printableDocument(const QTextEdit &editor);

// Prints `doc`; a fault when there is no printer, or it is not valid, or the job never started.
Fault printDocument(QTextDocument &doc, QPrinter &printer);

} // namespace corvidel
