// The RTF reader: drives the tokenizer over the bytes and, by the state of the open group,
// routes each word and piece of text to its destination (fonts, colours, fields, lists,
// pictures or the body, which inserts a paragraph at a time).
#include "CodePage.h"
#include "Rtf.h"
#include "RtfBody.h"
#include "RtfColours.h"
#include "RtfControlWords.h"
#include "RtfFields.h"
#include "RtfFonts.h"
#include "RtfGroupStack.h"
#include "RtfLists.h"
#include "RtfPictures.h"
#include "RtfState.h"
#include "RtfTokenizer.h"

#include <QImage>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <memory>

namespace corvidel::richtext {

namespace {

using namespace detail;

// The tokenizer calls back into the private members below. m_body is declared last because it
// holds references to the fonts, colours, fields and lists, and those are built before it.
class Reader
{
public:
    Reader(QTextDocument &document, const QByteArray &data)
        : m_tokenizer(data.constData(), data.constData() + data.size()),
          m_body(document, m_fonts, m_colours, m_fields, m_lists)
    {}

    // finishDocument() closes the groups that a truncated file leaves open before the body is
    // ended.
    void run()
    {
        m_body.begin();
        m_tokenizer.parse(*this);
        finishDocument();
        m_body.end();
    }

private:
    friend class detail::RtfTokenizer;

    // ---- tokens ------------------------------------------------------------------------

    bool documentEnded() const { return m_groups.empty(); }
    // True while the innermost readable group collects \pict data; pictureHex hands each hex run
    // to m_pictures.
    bool inPicture() const { return dest() == Dest::Pict; }
    const char *pictureHex(const char *p, const char *end) { return m_pictures.appendHex(p, end); }

    void binary(const char *data, qsizetype size)
    {
        // \bin data outside a picture is read past and dropped.
        if (dest() == Dest::Pict)
            m_pictures.appendBinary(data, size);
    }

    int unicodeSkip() { return state().uc; }

    void unicodeChar(int value)
    {
        if (value < 0)
            value += 65536;
        if (value < 0 || value > 0xFFFF)
            return;
        emitChar(char16_t(value));
    }

    void controlWord(const Word *w, bool hasParam, int param, bool ignorable)
    {
        // Words are ignored inside groups nested too deep.
        if (m_groups.overflowing())
            return; // inside groups nested too deep: read past them
        if (!w) {
            // An unknown word after \* skips its whole group, and so does a known word that is not
            // a destination.
            if (ignorable)
                state().dest = Dest::Skip;
            return;
        }
        if (ignorable && !isDestination(w->op)) {
            state().dest = Dest::Skip;
            return;
        }
        word(*w, hasParam, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        // Escaped braces and backslashes are literal. \~, \- and \_ become U+00A0 (no-break
        // space), U+00AD (soft hyphen) and U+2011 (non-breaking hyphen).
        case '\\':
        case '{':
        case '}':
            emitChar(char16_t(c));
            break;
        case '~':
            emitChar(0x00A0);
            break;
        case '-':
            emitChar(0x00AD);
            break;
        case '_':
            emitChar(0x2011);
            break;
        case '\t':
            emitChar(u'\t');
            break;
        case '\r':
        case '\n':
            // An escaped line break ends a paragraph only in the body.
            if (dest() == Dest::Body)
                endParagraph();
            break;
        default:
            break; // \| \: and unknown symbols
        }
    }

    // ---- groups ------------------------------------------------------------------------

    State &state() { return m_groups.state(); }
    Dest dest() const { return m_groups.dest(); }

    void openGroup() { m_groups.open(); }

    void closeGroup()
    {
        // There is nothing to pop for a group nested too deep, or for a '}' with no open group.
        if (m_groups.closeSkipped())
            return;
        State popped = m_groups.pop();
        // The outer group's formatting takes over again, so the body must look it up anew.
        m_body.formattingChanged();
        if (popped.dest == Dest::FontTable) {
            // The last font may have no ';', so the table's end completes it.
            if (m_fonts.commit())
                fontsChanged();
        } else if (popped.dest == Dest::ColorTable && m_colours.started()) {
            m_colours.commit();
            m_body.tablesChanged();
        }
        switch (popped.finish) {
        case Finish::None:
            break;
        case Finish::Pict:
            finishPicture();
            break;
        case Finish::Pn:
            // After the pop, state() is the parent group's, so the numbering read in \pn goes into
            // the paragraph that holds it.
            if (!m_groups.empty())
                state().para.pn = m_lists.pn();
            break;
        case Finish::List:
            m_lists.finishList();
            break;
        case Finish::ListLevel:
            m_lists.finishLevel();
            break;
        case Finish::Override:
            m_lists.finishOverride();
            break;
        }
        // Only the outermost group's state is kept, for finishing the last paragraph.
        if (m_groups.empty())
            m_last = std::move(popped);
    }

    // ---- control words -----------------------------------------------------------------

    void word(const Word &w, bool hasParam, int param)
    {
        const Dest d = dest();
        // Destination words are handled in any destination, because each checks its own parent.
        // Other words are routed by the destination, and only the body falls through to
        // formatting.
        if (isDestination(w.op)) {
            destination(w.op, d);
            return;
        }
        switch (d) {
        case Dest::Body:
            break;
        case Dest::FontTable:
            if (m_fonts.word(w.op, param))
                fontsChanged();
            return;
        case Dest::ColorTable:
            m_colours.word(w.op, param);
            return;
        case Dest::Pict:
            m_pictures.word(w.op, param);
            return;
        case Dest::Pn:
            if (w.op == Op::UnicodeSkip)
                state().uc = std::clamp(param, 0, 16);
            else
                m_lists.pnWord(w, param);
            return;
        case Dest::List:
            if (w.op == Op::ListId)
                m_lists.setListId(param);
            return;
        case Dest::ListLevel:
            if (w.op == Op::LevelNfc)
                m_lists.setLevelNfc(param);
            return;
        case Dest::Override:
            if (w.op == Op::ListId)
                m_lists.setOverrideList(param);
            else if (w.op == Op::ListOverrideIndex)
                m_lists.setOverrideLs(param);
            return;
        case Dest::LevelText:
        case Dest::PnTextBefore:
        case Dest::PnTextAfter:
        case Dest::FieldInst:
            if (w.op == Op::Char)
                emitChar(char16_t(w.arg));
            else if (w.op == Op::UnicodeSkip)
                state().uc = std::clamp(param, 0, 16);
            return;
        default:
            if (w.op == Op::UnicodeSkip)
                state().uc = std::clamp(param, 0, 16);
            else if (w.op == Op::AnsiCodePage || w.op == Op::CharsetAnsi)
                documentWord(w.op, param);
            return;
        }

        // Character words are tried first and paragraph words next; anything left is a body word
        // or a document word.
        if (applyCharacterWord(state().chr, w, hasParam, param)) {
            m_body.formattingChanged();
            return;
        }
        if (applyParagraphWord(state().para, w, param))
            return;
        switch (w.op) {
        case Op::Ignore:
            return;
        case Op::Par:
            endParagraph();
            return;
        case Op::Line:
            emitChar(QChar::LineSeparator);
            return;
        case Op::Tab:
            emitChar(u'\t');
            return;
        case Op::Cell:
            // A cell becomes a tab and is marked, so that a row end can drop the last cell's tab
            // before ending the paragraph.
            emitChar(u'\t');
            m_body.markCell();
            return;
        case Op::Row:
            m_body.dropCellTab();
            endParagraph();
            return;
        case Op::Char:
            emitChar(char16_t(w.arg));
            return;
        case Op::UnicodeSkip:
            state().uc = std::clamp(param, 0, 16);
            return;
        default:
            documentWord(w.op, param);
            return;
        }
    }

    void documentWord(Op op, int param)
    {
        // Every document word drops the cached body code page, so the next text looks it up again.
        m_bodyCodePage = nullptr;
        switch (op) {
        case Op::CharsetAnsi:
            m_docCodePage = 1252;
            break;
        case Op::CharsetMac:
            m_docCodePage = 10000;
            break;
        case Op::CharsetPc:
            m_docCodePage = 437;
            break;
        case Op::CharsetPca:
            m_docCodePage = 850;
            break;
        case Op::AnsiCodePage:
            m_docCodePage = param;
            break;
        case Op::DefaultFont:
            m_fonts.setDefaultFont(param);
            m_body.formattingChanged();
            m_body.tablesChanged();
            break;
        default:
            break;
        }
    }

    void destination(Op op, Dest d)
    {
        State &s = state();
        // Each destination opens only inside its expected parent and skips its group anywhere
        // else. For example, \fonttbl inside \pict gives Skip.
        auto set = [&](Dest when, Dest to) { s.dest = d == when ? to : Dest::Skip; };
        switch (op) {
        case Op::DestSkip:
            s.dest = Dest::Skip;
            break;
        case Op::DestFontTable:
            set(Dest::Body, Dest::FontTable);
            break;
        case Op::DestColorTable:
            set(Dest::Body, Dest::ColorTable);
            m_colours.start();
            break;
        case Op::DestField:
            if (d == Dest::Body)
                s.field = m_fields.open();
            break;
        case Op::DestFieldInst:
            s.dest = d == Dest::Body && s.field >= 0 ? Dest::FieldInst : Dest::Skip;
            break;
        case Op::DestFieldResult:
            if (d == Dest::Body && s.field >= 0) {
                // The link number goes into the character state of the \fldrslt group, so all of
                // its text carries the link until the group ends.
                if (const int link = m_fields.resultLink(s.field); link > 0) {
                    s.chr.link = link;
                    m_body.formattingChanged();
                }
            }
            break;
        case Op::DestObject:
            if (d == Dest::Body)
                s.dest = Dest::Object;
            break;
        case Op::DestResult:
            // Only \result leads back to the body from an object, so the object's result text is
            // shown and the rest of it is dropped.
            if (d == Dest::Object)
                s.dest = Dest::Body;
            break;
        case Op::DestPict:
            set(Dest::Body, Dest::Pict);
            if (s.dest == Dest::Pict) {
                s.finish = Finish::Pict;
                m_pictures.start();
            }
            break;
        case Op::DestKeep:
            break;
        case Op::DestPn:
            set(Dest::Body, Dest::Pn);
            if (s.dest == Dest::Pn) {
                s.finish = Finish::Pn;
                m_lists.startPn();
            }
            break;
        case Op::DestPnTextBefore:
            set(Dest::Pn, Dest::PnTextBefore);
            break;
        case Op::DestPnTextAfter:
            set(Dest::Pn, Dest::PnTextAfter);
            break;
        case Op::DestListTable:
            set(Dest::Body, Dest::ListTable);
            break;
        case Op::DestList:
            set(Dest::ListTable, Dest::List);
            if (s.dest == Dest::List) {
                s.finish = Finish::List;
                m_lists.startList();
            }
            break;
        case Op::DestListLevel:
            set(Dest::List, Dest::ListLevel);
            if (s.dest == Dest::ListLevel) {
                s.finish = Finish::ListLevel;
                m_lists.startLevel();
            }
            break;
        case Op::DestLevelText:
            set(Dest::ListLevel, Dest::LevelText);
            break;
        case Op::DestOverrideTable:
            set(Dest::Body, Dest::OverrideTable);
            break;
        case Op::DestOverride:
            set(Dest::OverrideTable, Dest::Override);
            if (s.dest == Dest::Override) {
                s.finish = Finish::Override;
                m_lists.startOverride();
            }
            break;
        case Op::DestUpr:
            set(Dest::Body, Dest::Upr);
            break;
        case Op::DestUd:
            set(Dest::Upr, Dest::Body);
            break;
        default:
            break;
        }
    }

    // A font was completed: formats and the body's code page are looked up anew.
    void fontsChanged()
    {
        m_body.tablesChanged();
        m_bodyCodePage = nullptr;
    }

    // ---- text --------------------------------------------------------------------------

    int currentCodePage() const
    {
        if (dest() == Dest::FontTable) {
            // Inside the font table, the name being read is decoded with that font's own \cpg or
            // \fcharset code page.
            const int cp = m_fonts.pendingCodePage();
            return cp > 0 ? cp : m_docCodePage;
        }
        if (!m_groups.empty()) {
            const FontEntry *font = m_fonts.find(m_groups.state().chr.font);
            if (font && font->codePage > 0)
                return font->codePage;
        }
        return m_docCodePage;
    }

    // The code page of the current font, remembered while the font stays the same.
    const CodePage &bodyCodePage()
    {
        const int font = m_groups.empty() ? -1 : m_groups.state().chr.font;
        // The cache is keyed by the font number, -1 outside any group, and is dropped by document
        // words and completed fonts.
        if (!m_bodyCodePage || font != m_bodyCodePageFont) {
            m_bodyCodePage = &codePage(currentCodePage());
            m_bodyCodePageFont = font;
        }
        return *m_bodyCodePage;
    }

    const CodePage &codePage(int number)
    {
        auto it = m_codePages.find(number);
        // Each code page is built once and kept for the reader's lifetime. The unique_ptr keeps
        // its address stable for m_bodyCodePage.
        if (it == m_codePages.end())
            it = m_codePages.emplace(number, std::make_unique<CodePage>(number)).first;
        return *it->second;
    }

    void addBytes(const char *data, qsizetype size)
    {
        if (size <= 0)
            return;
        const Dest d = dest();
        // These destinations take no text, so their bytes are dropped before any decoding.
        if (d == Dest::Skip || d == Dest::Object || d == Dest::Upr || d == Dest::ListTable ||
            d == Dest::List || d == Dest::ListLevel || d == Dest::OverrideTable || d == Dest::Override ||
            d == Dest::Pn)
            return;
        const CodePage &cp = d == Dest::FontTable ? codePage(currentCodePage()) : bodyCodePage();
        if (!cp.isSingleByte()) {
            // flushBytes() decodes the buffer later as a whole.
            m_bytes.append(data, size); // a lead byte may wait for its trail byte in the next token
            return;
        }
        if (d == Dest::Body) {
            // The body decodes the bytes itself with the given code page and character state.
            m_body.addEncoded(cp, data, size, state().chr);
            return;
        }
        QString decoded;
        cp.decode(data, size, decoded);
        emitText(decoded);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        QString decoded;
        // The buffered bytes are decoded with the code page in force at flush time, and the text
        // goes to the current destination.
        codePage(currentCodePage()).decode(m_bytes.constData(), m_bytes.size(), decoded);
        m_bytes.clear();
        emitText(decoded);
    }

    void emitChar(char16_t c)
    {
        const QChar ch(c);
        emitText(QStringView(&ch, 1));
    }

    void emitText(QStringView text)
    {
        switch (dest()) {
        case Dest::Body:
            m_body.addText(text, state().chr);
            break;
        case Dest::FieldInst:
            m_fields.appendInstruction(state().field, text);
            break;
        case Dest::FontTable:
            if (m_fonts.text(text))
                fontsChanged();
            break;
        case Dest::ColorTable:
            if (m_colours.text(text))
                m_body.tablesChanged();
            break;
        case Dest::LevelText:
            m_lists.levelText(text);
            break;
        case Dest::PnTextBefore:
            m_lists.pnTextBefore(text);
            break;
        case Dest::PnTextAfter:
            m_lists.pnTextAfter(text);
            break;
        default:
            break;
        }
    }

    // ---- paragraphs, pictures and the end ----------------------------------------------

    void endParagraph() { m_body.endParagraph(state().para, state().chr); }

    void finishPicture()
    {
        QImage image;
        qreal width = 0;
        qreal height = 0;
        // After the pop, dest() is the parent's, so only a picture placed directly in the body is
        // decoded and shown.
        const bool show = !m_groups.empty() && dest() == Dest::Body;
        if (m_pictures.finish(show, image, width, height))
            m_body.addImage(image, width, height, state().chr);
    }

    void finishDocument()
    {
        // A truncated file: close what is open so that pictures and fields end properly.
        m_groups.endOverflow();
        while (!m_groups.empty()) {
            // Each flush comes before its close, so pending multi-byte text reaches the group it
            // was read in.
            flushBytes();
            closeGroup();
        }
        flushBytes();
        // The last paragraph is ended with the outermost group's state.
        m_body.finish(m_last.para, m_last.chr);
    }

    RtfTokenizer m_tokenizer;
    RtfGroupStack m_groups;
    State m_last;

    // This default holds until \ansicpg or a charset word sets the document code page.
    int m_docCodePage = 1252;
    std::map<int, std::unique_ptr<CodePage>> m_codePages;
    QByteArray m_bytes;
    const CodePage *m_bodyCodePage = nullptr;
    int m_bodyCodePageFont = -1;

    RtfFonts m_fonts;
    RtfColours m_colours;
    RtfFields m_fields;
    RtfLists m_lists;
    RtfPictures m_pictures;
    RtfBody m_body;
};

} // namespace

bool isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    // Leading spaces, tabs and line breaks are passed over; for example, "\r\n{\rtf1" counts as
    // RTF.
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool readRtf(QTextDocument &document, const QByteArray &data)
{
    const bool undo = document.isUndoRedoEnabled();
    // With undo off while the document is filled, loading leaves no undo steps. The old setting is
    // restored afterwards.
    document.setUndoRedoEnabled(false);
    // The document is cleared even when the data is not RTF; false is returned then.
    document.clear();
    const bool rtf = isRtf(data);
    if (rtf) {
        Reader reader(document, data);
        reader.run();
    }
    document.setUndoRedoEnabled(undo);
    return rtf;
}

} // namespace corvidel::richtext
