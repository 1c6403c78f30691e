// The body text being read: runs of equal formatting and pictures, gathered for the
// paragraph and inserted into the document through one cursor when the paragraph ends.
#pragma once

#include "CodePage.h"
#include "RtfState.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

class QImage;
class QTextDocument;

namespace corvidel::richtext::detail {

class RtfColours;
class RtfFields;
class RtfFonts;
class RtfLists;

// Characters a QTextCursor would take as structure (block and frame separators, object
// markers) or that have no business in a message.
inline bool isUnwanted(char16_t u)
{
    return (u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC ||
           u == 0xFEFF || u == 0x7F;
}

inline void appendClean(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isUnwanted(text[i].unicode())) {
            out.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(text.mid(start));
}

class RtfBody
{
public:
    // Qt lays out a paragraph in time that grows with the square of its format changes: a
    // message that changes format at every character would stop the window for minutes. Past
    // this many runs, the rest of a paragraph keeps the last run's format (its text is all there).
    static constexpr int kMaxRunsPerParagraph = 256;

    RtfBody(QTextDocument &document, const RtfFonts &fonts, const RtfColours &colours,
            const RtfFields &fields, RtfLists &lists);

    void begin() { m_cursor.beginEditBlock(); }
    void end() { m_cursor.endEditBlock(); }

    // The group's character formatting may have changed: checked at the next text.
    void formattingChanged() { m_charDirty = true; }
    // Fonts, colours or the default font changed: formats are made anew.
    void tablesChanged() { m_formatValid = false; }

    // 8-bit text in the code page `cp` (single-byte), formatted as `c`.
    void addEncoded(const CodePage &cp, const char *data, qsizetype size, const CharProps &c)
    {
        // Spans of text hold no control bytes; a single \'hh may.
        if (size == 1 && isUnwanted(static_cast<unsigned char>(*data)))
            return;
        if (!writable(c))
            return;
        cp.decode(data, size, m_run);
        m_cellTab = false;
    }

    void addText(QStringView text, const CharProps &c)
    {
        if (writable(c)) {
            appendClean(m_run, text);
            m_cellTab = false;
        }
    }

    // The tab just added ends a table cell.
    void markCell() { m_cellTab = true; }
    // A table row ends: the tab of its last cell is not wanted.
    void dropCellTab();

    // A picture shown at `width` x `height` pixels.
    void addImage(const QImage &image, qreal width, qreal height, const CharProps &c);

    // The paragraph ends with `p`; `current` formats an empty paragraph's mark.
    void endParagraph(const ParaProps &p, const CharProps &current)
    {
        flushRun();
        commitParagraph(p, current);
    }

    // The document ends: its last paragraph needs no \par of its own, and a last \par ends
    // the document.
    void finish(const ParaProps &p, const CharProps &current);

private:
    // Readies the body for text in the current formatting: starts a new run when the
    // formatting differs. False for hidden text.
    bool writable(const CharProps &c)
    {
        if (c.hidden)
            return false;
        if (m_charDirty) {
            if (!(c == m_runProps)) {
                flushRun();
                m_runProps = c;
            }
            m_charDirty = false;
        }
        return true;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        m_pieces.push_back(Piece{m_runProps, std::move(m_run), -1});
        m_run = QString();
        m_run.reserve(128);
    }

    QTextCharFormat format(const CharProps &c);
    void commitParagraph(const ParaProps &p, const CharProps &current);

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    const RtfFonts &m_fonts;
    const RtfColours &m_colours;
    const RtfFields &m_fields;
    RtfLists &m_lists;

    // The paragraph being read: its runs and pictures, inserted at its end.
    struct Piece
    {
        CharProps props;
        QString text;
        int image; // index into m_images, -1 for text
    };
    std::vector<QTextImageFormat> m_images;
    int m_imageCount = 0;
    std::vector<Piece> m_pieces;
    int m_paragraphs = 0;
    QString m_run;
    CharProps m_runProps;
    bool m_charDirty = true;
    bool m_cellTab = false;

    QHash<CharProps, QTextCharFormat> m_formats;
    bool m_formatValid = false;
};

} // namespace corvidel::richtext::detail
