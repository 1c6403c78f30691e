// Lists: RichEdit's \pn numbering and the word-processor list and override tables, and the
// shape of the list a paragraph belongs to, with the document's lists to continue.
#pragma once

#include "RtfState.h"

#include <QString>
#include <QStringView>

#include <map>
#include <vector>

class QTextList;

namespace corvidel::richtext::detail {

// The list a paragraph belongs to, as QTextListFormat sees it.
struct ListShape
{
    int style = 0; // QTextListFormat::Style, 0 for none
    int indent = 1;
    int key = 0; // identity of a word-processor list level, 0 for RichEdit numbering
    QString prefix;
    QString suffix;
    bool hasAffixes = false;
};

class RtfLists
{
public:
    // ---- \pn: the numbering of the paragraph, read into its state at the group's end
    void startPn()
    {
        m_pn = PnProps();
        m_pn.kind = 1;
    }
    void pnWord(const Word &w, int param);
    void pnTextBefore(QStringView text)
    {
        if (m_pn.before.size() < 32)
            m_pn.before.append(text);
    }
    void pnTextAfter(QStringView text)
    {
        if (m_pn.after.size() < 32)
            m_pn.after.append(text);
    }
    const PnProps &pn() const { return m_pn; }

    // ---- \listtable: lists of up to nine levels, kept when the list's group ends
    void startList() { m_list = ListDef(); }
    void setListId(int id) { m_list.id = id; }
    void finishList()
    {
        if (!m_list.levels.empty())
            m_lists[m_list.id] = m_list;
    }
    void startLevel() { m_level = ListLevelDef(); }
    void setLevelNfc(int nfc) { m_level.nfc = nfc; }
    void levelText(QStringView text)
    {
        if (m_level.text.size() < 64)
            m_level.text.append(text);
    }
    void finishLevel()
    {
        if (m_list.levels.size() < 9)
            m_list.levels.push_back(m_level);
    }

    // ---- \listoverridetable: the \ls numbers paragraphs use, each naming a list
    void startOverride()
    {
        m_overrideList = 0;
        m_overrideLs = 0;
    }
    void setOverrideList(int id) { m_overrideList = id; }
    void setOverrideLs(int ls) { m_overrideLs = ls; }
    void finishOverride() { m_overrides[m_overrideLs] = m_overrideList; }

    // ---- the paragraphs' lists
    ListShape shape(const ParaProps &p) const;
    // The document's list a paragraph of `shape` continues, or null for a new one.
    QTextList *continued(const ListShape &shape) const;
    // The list made for a paragraph of `shape`, for the later ones to continue.
    void created(QTextList *list, const ListShape &shape);
    // The list (or null) the last paragraph was put in.
    void used(QTextList *list, const ListShape &shape)
    {
        m_prevList = list;
        m_prevKey = shape.key;
    }

private:
    struct ListLevelDef
    {
        int nfc = 0;
        QString text;
    };

    struct ListDef
    {
        int id = 0;
        std::vector<ListLevelDef> levels;
    };

    PnProps m_pn;
    ListDef m_list;
    ListLevelDef m_level;
    std::map<int, ListDef> m_lists;
    std::map<int, int> m_overrides;
    int m_overrideList = 0;
    int m_overrideLs = 0;
    std::map<int, QTextList *> m_wordLists;
    QTextList *m_prevList = nullptr;
    int m_prevKey = 0;
};

} // namespace corvidel::richtext::detail
