// Fields: the instruction of each \field as it is read, and the addresses of the HYPERLINK
// fields whose result text becomes a link.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace corvidel::richtext::detail {

class RtfFields
{
public:
    // A \field starts; its number for the group's state.
    int open()
    {
        m_instructions.emplace_back();
        return int(m_instructions.size() - 1);
    }

    // Text of the field's \fldinst (the first 4 KiB are enough for any address).
    void appendInstruction(int field, QStringView text)
    {
        QString &instruction = m_instructions[size_t(field)];
        if (instruction.size() < 4096)
            instruction.append(text);
    }

    // The field's \fldrslt starts: the 1-based number of its link address, or 0 when the
    // field is not a link.
    int resultLink(int field);

    // The address of link `number`, or null.
    const QString *link(int number) const
    {
        return number > 0 && number <= m_links.size() ? &m_links[number - 1] : nullptr;
    }

private:
    std::vector<QString> m_instructions;
    QStringList m_links;
};

// The address of a HYPERLINK field instruction, or empty for any other field.
QString hyperlinkTarget(const QString &instruction);

} // namespace corvidel::richtext::detail
