// Print's job for an editor: the text to print taken from it (printed by corvidel-print.so,
// see PrintModule.h).
#pragma once

#include <memory>

class QTextDocument;
class QTextEdit;

namespace corvidel {

// The selection, or the whole text when nothing is selected, in the selection's font and size
// where the text has none of its own. Taken before the printer is chosen: the editor may
// change while its dialog is open.
std::unique_ptr<QTextDocument> printableDocument(const QTextEdit &editor);

} // namespace corvidel
