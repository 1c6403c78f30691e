#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Records laid out by hand from the record tables, independently of the code under test. Text
// is given as the bytes that go into the file.
namespace corvidel::test {

// `text` padded with blanks to `width`; it must fit.
QByteArray padded(const QByteArray &text, int width);

struct UsrBytes
{
    QByteArray Id;
    QByteArray Mode;
    QByteArray Notify;
    QByteArray Groups1;
    QByteArray SndList;
    QByteArray FrmSiz;
    QByteArray Login;
    QByteArray Desc;
    QByteArray SndType;
    QByteArray WavFile;
    QByteArray FontSize;
    QByteArray FontColor;
    QByteArray Bold;
    QByteArray Italic;
    QByteArray Groups2;
    QByteArray Reserved;
};

// The 147 bytes of one profile record.
QByteArray usrRecord(const UsrBytes &f);
// A deleted record: "007", 143 blanks, a carriage return.
QByteArray usrFree(const QByteArray &id);
// A profile with only the console's fields set, as an addition writes it.
QByteArray usrAdded(const QByteArray &id, const QByteArray &login,
                    const QByteArray &groups1 = "xooooooooooooooo", const QByteArray &sndList = "y");

// The 23 bytes of one group record.
QByteArray grpRecord(const QByteArray &grpNo, const QByteArray &name);

struct SchBytes
{
    QByteArray Number;
    QByteArray Schedule;
    QByteArray Date;
    QByteArray Day;
    QByteArray Time;
    QByteArray Type;
    QByteArray RecipientNo;
    QByteArray SentBy;
    QByteArray SendTo;
    QByteArray MsgFile;
};

// The 212 bytes of one schedule record.
QByteArray schRecord(const SchBytes &f);

} // namespace corvidel::test

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
