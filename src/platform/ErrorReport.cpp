/*
 * Builds error report texts, translating their English descriptions, and shows them in a standard
 * box. ReportQueue holds reports of work that must not stop for a box: post adds a report or
 * counts it against an equal one on screen or waiting. showPending drains the queue one box at a
 * time. m_showing stops a nested call from a box's event loop, and m_open keeps the report on
 * screen so repeats arriving meanwhile are counted on it.
 */
#include "ErrorReport.h"

#include <QCoreApplication>

// Category of the repeat warnings that post and showPending log.
Q_LOGGING_CATEGORY(lcCorvidel, "corvidel")

namespace corvidel {

namespace {

// The descriptions faults are made with stay English (they reach the journal too); a report
// shows them in the session's language. A text with a detail after it, in brackets or after
// a colon, such as a path, is looked up without that detail.

[[maybe_unused]] constexpr const char *FaultTexts[] = {
    QT_TRANSLATE_NOOP("corvidel::Fault", "File not found"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Permission denied"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Path not found"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Device I/O error"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Bad file name or number"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Path/File access error"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Type mismatch"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Invalid file format"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Subscript out of range"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Invalid procedure call or argument"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Object variable or With block variable not set"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Printer error"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "No such control action"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "The cryptography library cannot start"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Out of memory while hashing the password"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Outside its folder"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "Not a regular file"),
    QT_TRANSLATE_NOOP("corvidel::Fault", "File too large"),
};

// Tries the whole text first, then the text before its detail.
QString translatedDescription(const QString &description)
{
    const QString whole = QCoreApplication::translate("corvidel::Fault", description.toUtf8().constData());
    // An unchanged result means no translation exists for the whole text, so the detail is cut off
    // and the head is looked up alone.
    if (whole != description)
        return whole;
    // "Device I/O error (name)", "Permission denied: path"
    const qsizetype bracket = description.indexOf(QStringLiteral(" ("));
    const qsizetype colon = description.indexOf(QStringLiteral(": "));
    // Takes whichever separator comes first: "Permission denied: /a (b)" cuts at the colon and
    // yields the translated "Permission denied" plus ": /a (b)".
    const qsizetype cut = bracket > 0 && (colon <= 0 || bracket < colon) ? bracket : colon;
    // No separator, or one at the very start, leaves the description untouched.
    if (cut <= 0)
        return description;

    return QCoreApplication::translate("corvidel::Fault", description.left(cut).toUtf8().constData()) +
           description.mid(cut);

}

} // namespace

QString errorReportText(const QString &where, int number, const QString &description)
{
    // Mirrors classic Str(): 53 becomes " 53", -5 stays "-5".
    const QString num = number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
    //: %1 names the procedure, %2 the error number (with its leading blank), %3 the description.
    return QCoreApplication::translate("corvidel::Fault", "%1 Error # %2\r%3")
        .arg(where, num, translatedDescription(description));
}

void reportError(MessageBox &box, const QString &where, const Fault &fault)
{
    box.standardBox(errorReportText(where, fault.number, fault.description), QStringLiteral("Corvidel"),
                    MessageBox::Icon::Exclamation);
}

void ReportQueue::post(const QString &where, const Fault &fault)
{
    // m_open is compared only while a box is up; otherwise it holds a report already shown.
    Report *same = m_showing && m_open.sameKind(where, fault) ? &m_open : nullptr;
    for (auto it = m_pending.begin(); !same && it != m_pending.end(); ++it) {
        if (it->sameKind(where, fault))
            same = &*it;
    }
    if (!same) {
        m_pending.push_back({where, fault});
        return;
    }
    // The count is logged when that report reaches the screen; repeats during its box are
    // included, since the log follows the box.
    ++same->repeats;
    qCWarning(lcCorvidel).noquote() << QStringLiteral("%1 Error # %2 (%3) again: counted, not shown again")
                                           .arg(where)
                                           .arg(fault.number)
                                           .arg(fault.description);
}

void ReportQueue::showPending(MessageBox &box)
{
    // Re-entered from a box's nested event loop: the outer loop below picks up anything posted
    // meanwhile.
    if (m_showing)
        return;
    m_showing = true;
    while (!m_pending.empty()) {
        // Moved into m_open before the box opens, so posts during the box match it.
        m_open = std::move(m_pending.front());
        m_pending.pop_front();
        // Blocks in the box; posts made meanwhile land in m_pending and keep the loop going.
        reportError(box, m_open.where, m_open.fault);
        if (m_open.repeats > 0)
            qCWarning(lcCorvidel).noquote()
                << QStringLiteral("%1 Error # %2 came %3 more times while its report waited or was up")
                       .arg(m_open.where)
                       .arg(m_open.fault.number)
                       .arg(m_open.repeats);
    }
    m_showing = false;
}

} // namespace corvidel
