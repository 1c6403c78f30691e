#pragma once

#include <QByteArray>
#include <QString>

namespace corvidel::windows1252 {

// Text of the shared files and datagrams is single-byte Windows-1252. Bytes 0x80..0x9F
// differ from Latin-1; the five bytes Windows leaves undefined map to the C1 controls of
// the same value, as Windows itself converts them, so every byte survives a round trip.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Characters Windows-1252 cannot hold become '?'.
QByteArray encode(const QString &text);

// The single byte for one character, or '?' when it has none.
char encodeChar(QChar c);
QChar decodeByte(unsigned char b);

} // namespace corvidel::windows1252
