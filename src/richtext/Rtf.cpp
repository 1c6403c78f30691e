/*
 * Gives the rest of the program file-level entry points to the RTF reader and writer, plus the
 * editor's bullet toggle. loadRtfFile opens the file, refuses one above MaxFileBytes before
 * reading it, reads it whole, then hands the bytes to readRtf. saveRtfFile writes writeRtf's
 * output through QSaveFile. setBulleted and isBulleted count a list as a bullet only when it has
 * one of the unnumbered marker styles, the same test isBullet applies throughout.
 */
#include "Rtf.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace corvidel::richtext {

namespace {

// A block outside any list has a null list and counts as not bulleted; numbered styles such as
// decimal or roman also give false.
bool isBullet(const QTextList *list)
{
    if (!list)
        return false;
    const auto s = list->format().style();
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
           s == QTextListFormat::ListSquare;
}

} // namespace

QString tooLargeText(const QString &name, qint64 size)
{
    // A default QLocale follows the application's locale, so sizes read in the user's number
    // format; the traditional format counts in powers of 1024, so MaxMessageBytes shows as 512 of
    // its kilo unit with no decimals.
    const QLocale locale;
    return QCoreApplication::translate(
               "corvidel::richtext", "This message is too large to be shown: \"%1\" holds %2, and a message "
                                     "is shown up to %3. The file is in the shared Messages folder.")
        .arg(name, locale.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat),
             locale.formattedDataSize(MaxMessageBytes, 0, QLocale::DataSizeTraditionalFormat));
}

bool loadRtfFile(QTextDocument &document, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The size is checked before readAll, so an oversize file is never loaded into memory.
    if (file.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("File too large");
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll can return fewer bytes than the file holds; the error check stops a partial file
    // from being parsed as if whole.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // readRtf fails only when the bytes are not RTF at all; malformed RTF still loads as far as it
    // can.
    if (!readRtf(document, data)) {
        if (error)
            *error = QStringLiteral("Invalid file format");
        return false;
    }
    return true;
}

bool saveRtfFile(const QTextDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    // Shares that refuse the rename still get the message, written in place.
    file.setDirectWriteFallback(true);
    // Evaluation short-circuits: whichever of open, write (negative on failure) or commit fails
    // first sets the errorString reported; until commit succeeds the existing file is left as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(writeRtf(document)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void setBulleted(QTextCursor &cursor, bool bulleted)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    // With no selection, start and end fall in the same block, so only the cursor's paragraph
    // changes.
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // One edit block makes the whole conversion a single undo step.
    cursor.beginEditBlock();
    QTextList *list = nullptr;
    // Joining the bullet list just above keeps consecutive bulleted paragraphs in one list instead
    // of starting a second list.
    if (bulleted && first.previous().isValid() && isBullet(first.previous().textList()))
        list = first.previous().textList(); // continue the list just above
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        QTextList *current = b.textList();
        if (bulleted) {
            if (!isBullet(current)) {
                // A numbered block is taken out of its list first, since a block belongs to one
                // list at a time.
                if (current)
                    current->remove(b);
                if (list) {
                    list->add(b);
                } else {
                    QTextCursor c(b);
                    QTextListFormat format;
                    format.setStyle(QTextListFormat::ListDisc);
                    format.setIndent(1);
                    // The new disc list becomes the target for the following blocks of the
                    // selection, so they all share it.
                    list = c.createList(format);
                }
            } else {
                // An already bulleted block's list becomes the target, so plain blocks after it in
                // the selection join that list.
                list = current;
            }
        } else if (current) {
            current->remove(b);
            QTextCursor c(b);
            QTextBlockFormat format = b.blockFormat();
            // The indent is zeroed so the paragraph returns to a plain paragraph's margin after
            // leaving the list.
            format.setIndent(0);
            c.setBlockFormat(format);
        }
        // The break sits after the body so the last block is converted too; checking b.isValid()
        // stops the walk at the document's end.
        if (b == last)
            break;
    }
    cursor.endEditBlock();
}

bool isBulleted(const QTextCursor &cursor)
{
    // Only the block holding the cursor's position is looked at, not the whole selection.
    return isBullet(cursor.currentList());
}

} // namespace corvidel::richtext
