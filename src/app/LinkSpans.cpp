// Underlining the <...> spans of the outgoing editor, run by run.
#include "LinkSpans.h"

#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvidel {

void underlineSpans(QTextDocument &doc, const QString &text)
{
    // Each "<" opens a span up to the next ">"; a "<" inside an open span adds nothing.
    std::vector<std::pair<int, int>> spans;
    int open = -1;
    for (int i = 0; i < int(text.size()); ++i) {
        if (text[i] == QLatin1Char('<') && open < 0) {
            open = i + 1;
        } else if (text[i] == QLatin1Char('>') && open >= 0) {
            if (i > open)
                spans.emplace_back(open, i);
            open = -1;
        }
    }
    if (spans.empty())
        return;

    // Only the runs that are not underlined yet change, so typing elsewhere in a text full
    // of spans leaves their formats (and the undo history) alone.
    std::vector<std::pair<int, int>> ranges;
    std::size_t k = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && k < spans.size(); b = b.next()) {
        if (b.position() + b.length() <= spans[k].first)
            continue;
        for (auto it = b.begin(); !it.atEnd() && k < spans.size(); ++it) {
            const QTextFragment f = it.fragment();
            const int fs = f.position();
            const int fe = fs + f.length();
            while (k < spans.size() && spans[k].second <= fs)
                ++k;
            if (f.charFormat().fontUnderline())
                continue;
            for (std::size_t j = k; j < spans.size() && spans[j].first < fe; ++j) {
                const int s = std::max(fs, spans[j].first);
                const int e = std::min(fe, spans[j].second);
                if (s < e)
                    ranges.emplace_back(s, e);
            }
        }
    }
    if (ranges.empty())
        return;
    // A cursor of its own leaves the caret and the selection where they are.
    QTextCursor c(&doc);
    c.joinPreviousEditBlock();
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    for (const auto &[s, e] : ranges) {
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.mergeCharFormat(underline);
    }
    c.endEditBlock();
}

} // namespace corvidel
