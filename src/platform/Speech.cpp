/*
 * Turns text into a 16-bit mono WAV and a word timeline through libespeak-ng, which is loaded at
 * run time. Espeak::get loads and initialises the library once, in synchronous mode. synthesize
 * holds serviceMutex and picks a voice. It then points the shared current at the caller's Spoken,
 * so the collect callback can append samples and word events while espeak_Synth runs. Finally it
 * derives the duration and prepends a 44-byte header.
 */
#include "Speech.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>

#include <espeak-ng/speak_lib.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <type_traits>

namespace corvidel::speech {

namespace {

// libespeak-ng and its voice data are opened on the first announcement: a station that is
// never asked to speak never loads them.
struct Espeak
{
    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&::espeak_Synth) synth = nullptr;
    decltype(&::espeak_Synchronize) synchronize = nullptr;
    decltype(&::espeak_GetCurrentVoice) currentVoice = nullptr;
    // Samples per second, as returned by espeak_Initialize. It is used for both the duration and
    // the header.
    int sampleRate = 0;

    static const Espeak *get()
    {
        static const Espeak *const loaded = load();
        return loaded;
    }

private:
    static const Espeak *load()
    {
        void *lib = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!lib)
            return nullptr;
        static Espeak e;
        bool complete = true;
        auto resolve = [&](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn;
        };
        resolve(e.initialize, "espeak_Initialize");
        resolve(e.setSynthCallback, "espeak_SetSynthCallback");
        resolve(e.setVoiceByProperties, "espeak_SetVoiceByProperties");
        resolve(e.synth, "espeak_Synth");
        resolve(e.synchronize, "espeak_Synchronize");
        resolve(e.currentVoice, "espeak_GetCurrentVoice");
        if (!complete)
            return nullptr;
        // Synchronous: the sound comes back to us, and the station plays it through the same
        // sound service as its alerts. DONT_EXIT: missing voice data must not end the station.
        e.sampleRate = e.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        // A rate of zero or less counts as a failed start, and then get() keeps returning null.
        return e.sampleRate > 0 ? &e : nullptr;
    }
};

// Guards current and the whole select, synthesise and synchronise sequence, since espeak keeps one
// state per process.
std::mutex serviceMutex;
Spoken *current = nullptr; // the synthesis in progress, under serviceMutex

int collect(short *samples, int count, espeak_EVENT *events)
{
    // A nonzero return asks espeak to stop synthesising, which happens when no call is collecting.
    if (!current)
        return 1;
    // count is in samples, so 220 samples append 440 bytes.
    if (samples && count > 0)
        current->wav.append(reinterpret_cast<const char *>(samples), count * int(sizeof(short)));
    for (espeak_EVENT *e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        // A voice may end with an empty word of its own; it has nothing to show.
        if (e->type == espeakEVENT_WORD && e->length > 0)
            current->words.append(Word{e->audio_position, e->text_position - 1, e->length});
    }
    return 0;
}

void putLe32(char *p, quint32 v)
{
    qToLittleEndian(v, p);
}
void putLe16(char *p, quint16 v)
{
    qToLittleEndian(v, p);
}

QByteArray wavHeader(int dataBytes, int rate)
{
    // With a rate of 22050 and 44100 data bytes, the header reads: RIFF size 44136, byte rate
    // 44100, block align 2, 16 bits, data size 44100.
    QByteArray h(44, '\0');
    char *p = h.data();
    memcpy(p, "RIFF", 4);
    putLe32(p + 4, quint32(36 + dataBytes));
    memcpy(p + 8, "WAVEfmt ", 8);
    putLe32(p + 16, 16);
    putLe16(p + 20, 1); // PCM
    putLe16(p + 22, 1); // mono
    putLe32(p + 24, quint32(rate));
    putLe32(p + 28, quint32(rate * 2));
    putLe16(p + 32, 2);
    putLe16(p + 34, 16);
    memcpy(p + 36, "data", 4);
    putLe32(p + 40, quint32(dataBytes));
    return h;
}

bool selectVoice(const Espeak &e, const QString &language)
{
    // Example: "pt_BR" becomes "pt-br".
    const QByteArray name = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).toLatin1();
    // Zero-initialised, so only the language constrains the voice search.
    espeak_VOICE wanted{};
    wanted.languages = name.constData();
    return e.setVoiceByProperties(&wanted) == EE_OK;
}

} // namespace

bool synthesize(const QString &text, const QString &language, Spoken &out, QString *why)
{
    auto fail = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    std::lock_guard<std::mutex> lock(serviceMutex);
    const Espeak *e = Espeak::get();
    if (!e)
        return fail("libespeak-ng or its voice data could not be loaded");
    // The station's language, then its language without the region, then English.
    const QString base = language.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
    if (!selectVoice(*e, language) && !selectVoice(*e, base) && !selectVoice(*e, QStringLiteral("en")))
        return fail("no voice");
    // Reset only after a voice is found, so collect appends to empty buffers.
    out = Spoken();
    if (const espeak_VOICE *v = e->currentVoice(); v && v->name)
        out.voice = QString::fromUtf8(v->name);
    // current is set only while the mutex is held and is cleared right after, so callbacks at any
    // other time return 1.
    current = &out;
    e->setSynthCallback(&collect);
    const QByteArray utf8 = text.toUtf8();
    // The size counts the terminating NUL, and POS_CHARACTER makes word positions count
    // characters.
    const espeak_ERROR r = e->synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                    espeakCHARS_UTF8, nullptr, nullptr);
    if (r == EE_OK)
        e->synchronize();
    current = nullptr;
    if (r != EE_OK || out.wav.isEmpty())
        return fail("the text gave no sound");
    // 44100 bytes at 22050 Hz is 22050 samples, which is 1000 ms. The qint64 keeps the
    // multiplication by 1000 from overflowing an int.
    out.durationMs = int(qint64(out.wav.size() / 2) * 1000 / e->sampleRate);
    // The header uses the data size measured before prepending, so its 44 bytes are not counted in
    // it.
    out.wav.prepend(wavHeader(int(out.wav.size()), e->sampleRate));
    return true;
}

QString stationLanguage()
{
    const QLocale locale = QLocale::system();
    // The C locale names no language espeak knows. Otherwise a name such as "de_DE" is returned,
    // and selectVoice turns its underscore into a hyphen.
    if (locale.language() == QLocale::C)
        return QStringLiteral("en");
    return locale.name();
}

} // namespace corvidel::speech
