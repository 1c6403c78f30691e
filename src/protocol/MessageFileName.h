#pragma once

#include <QString>

// Message file names as the stations of a site share them. Windows stations found files on a
// case-blind share and lower-case the name they send; on a case-sensitive share the file
// saved as FireDrill.rtf must still be found from "firedrill.rtf".
namespace corvidel::msgfile {

// The name under which `name` is stored in `folder`: `name` itself when an entry of that name
// exists, else the entry that equals it regardless of case. When several do (FireDrill.rtf and
// FIREDRILL.rtf), the most recently modified one, the first by name on a tie: the last saved
// is the one a case-blind share would now hold. Empty when there is none.
QString findCaseBlind(const QString &folder, const QString &name);

// Whether a datagram can name the file so that every station finds it: a plain file name (no
// "/", "..", control characters) without "|", the datagram's field separator, without blanks
// at its ends, which receivers trim, every character one Windows-1252 holds, and short enough
// for a schedule record's Message File field.
bool isDeliverable(const QString &name);

} // namespace corvidel::msgfile
