// The outgoing editor's <...> spans: the text between "<" and the next ">" is underlined as
// it is typed, as a link the incoming editor will show.
#pragma once

class QString;
class QTextDocument;

namespace corvidel {

// Underlines every span of `text` (the document's plain text) not underlined yet, as part of
// the last edit, leaving every other run's format, the caret and the selection alone.
void underlineSpans(QTextDocument &doc, const QString &text);

} // namespace corvidel
