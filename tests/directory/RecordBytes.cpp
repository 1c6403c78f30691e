/*
 * Builds test records byte by byte from field lists. Each field is padded with blanks to its fixed
 * width, the fields are joined in table order, and a carriage return closes the record. The length
 * checks (147 bytes per user record, 23 per group record, 212 per schedule record) catch a field
 * table that no longer adds up. The free and newly added profile helpers are built on top of
 * usrRecord.
 */
#include "RecordBytes.h"

#include <gtest/gtest.h>

namespace corvidel::test {

QByteArray padded(const QByteArray &text, int width)
{
    // A text longer than its width fails this expectation, and the offending text is printed with
    // the failure.
    EXPECT_LE(text.size(), width) << text.constData();
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray usrRecord(const UsrBytes &f)
{
    QByteArray r;
    r += padded(f.Id, 3);
    r += padded(f.Mode, 1);
    r += padded(f.Notify, 1);
    r += padded(f.Groups1, 16);
    r += padded(f.SndList, 1);
    r += padded(f.FrmSiz, 1);
    r += padded(f.Login, 24);
    r += padded(f.Desc, 40);
    r += padded(f.SndType, 1);
    r += padded(f.WavFile, 16);
    r += padded(f.FontSize, 2);
    r += padded(f.FontColor, 8);
    r += padded(f.Bold, 1);
    r += padded(f.Italic, 1);
    r += padded(f.Groups2, 16);
    r += padded(f.Reserved, 14);
    // Fields total 146 bytes, and the carriage return makes 147. Groups1 starts at offset 5, Login
    // at 23 and Groups2 at 116.
    r += '\r';
    EXPECT_EQ(r.size(), 147);
    return r;
}

QByteArray usrFree(const QByteArray &id)
{
    return usrRecord({.Id = id});
}

QByteArray usrAdded(const QByteArray &id, const QByteArray &login, const QByteArray &groups1,
                    const QByteArray &sndList)
{
    // Fields the console does not set (SndType through Italic, and Reserved) stay blank. Groups2
    // is sixteen 'o' and Desc is "Desc of " followed by the login.
    return usrRecord({.Id = id,
                      .Mode = "c",
                      .Notify = "p",
                      .Groups1 = groups1,
                      .SndList = sndList,
                      .FrmSiz = "n",
                      .Login = login,
                      .Desc = "Desc of " + login,
                      .Groups2 = "oooooooooooooooo"});
}

QByteArray grpRecord(const QByteArray &grpNo, const QByteArray &name)
{
    // A two-byte group number, a 20-byte name and the carriage return.
    const QByteArray r = padded(grpNo, 2) + padded(name, 20) + '\r';
    EXPECT_EQ(r.size(), 23);
    return r;
}

QByteArray schRecord(const SchBytes &f)
{
    QByteArray r;
    // Fields total 211 bytes, and the carriage return makes 212.
    r += padded(f.Number, 3);
    r += padded(f.Schedule, 6);
    r += padded(f.Date, 10);
    r += padded(f.Day, 3);
    r += padded(f.Time, 8);
    r += padded(f.Type, 3);
    r += padded(f.RecipientNo, 2);
    r += padded(f.SentBy, 24);
    r += padded(f.SendTo, 24);
    r += padded(f.MsgFile, 128);
    r += '\r';
    EXPECT_EQ(r.size(), 212);
    return r;
}

} // namespace corvidel::test
