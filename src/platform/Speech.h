#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvidel::speech {

// One spoken word: where it starts in the sound and where it is in the text.
struct Word
{
    int startMs = 0;
    int textPosition = 0; // characters from the start of the text
    int length = 0;       // characters
};

// A text turned into sound: a complete WAV file (16-bit mono) and its word timeline.
struct Spoken
{
    QByteArray wav;
    QList<Word> words;
    int durationMs = 0;
    QString voice; // the voice's name ("German", "English (Great Britain)")
};

// Speaks `text` with the voice of `language` ("de", "pt-BR"; English when the language has
// none) into `out`. libespeak-ng is opened on the first call, never before; its state is one
// per process, so calls are serialised. May run on any thread. False, with `why`, when the
// library, its data or the synthesis fails.
bool synthesize(const QString &text, const QString &language, Spoken &out, QString *why = nullptr);

// The language of the station's locale as espeak names it ("en" for C and POSIX).
QString stationLanguage();

} // namespace corvidel::speech
