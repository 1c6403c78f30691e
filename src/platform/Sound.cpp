#include "Sound.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <canberra.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <type_traits>

namespace corvidel {

namespace {

// libcanberra and its codecs are opened on the first sound, not when the program loads: most
// stations idle for hours without a sound, and a station starts sooner and smaller without them.
struct Canberra
{
    decltype(&::ca_context_create) context_create = nullptr;
    decltype(&::ca_context_destroy) context_destroy = nullptr;
    decltype(&::ca_context_change_props) context_change_props = nullptr;
    decltype(&::ca_context_open) context_open = nullptr;
    decltype(&::ca_context_play_full) context_play_full = nullptr;
    decltype(&::ca_context_cancel) context_cancel = nullptr;
    decltype(&::ca_proplist_create) proplist_create = nullptr;
    decltype(&::ca_proplist_sets) proplist_sets = nullptr;
    decltype(&::ca_proplist_destroy) proplist_destroy = nullptr;

    // Null when the library or one of its functions is missing.
    static const Canberra *get()
    {
        static const Canberra *const loaded = load();
        return loaded;
    }

private:
    static const Canberra *load()
    {
        void *lib = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!lib)
            return nullptr;
        static Canberra c;
        bool complete = true;
        auto resolve = [&](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn;
        };
        resolve(c.context_create, "ca_context_create");
        resolve(c.context_destroy, "ca_context_destroy");
        resolve(c.context_change_props, "ca_context_change_props");
        resolve(c.context_open, "ca_context_open");
        resolve(c.context_play_full, "ca_context_play_full");
        resolve(c.context_cancel, "ca_context_cancel");
        resolve(c.proplist_create, "ca_proplist_create");
        resolve(c.proplist_sets, "ca_proplist_sets");
        resolve(c.proplist_destroy, "ca_proplist_destroy");
        return complete ? &c : nullptr;
    }
};

// Canberra's ALSA driver plays each sound on a thread of its own that still runs a few
// instructions of the driver after it reports the end, while destroying the context unloads
// the driver: a player destroyed during or just after a sound would crash that thread. Its
// driver modules are kept loaded for the life of the process.
void keepCanberraDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/libcanberra-0."))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer()
{
    // A waited play may be below us on the stack: let it return rather than sit out its limit.
    const QSet<quint32> playing = m_playing;
    m_playing.clear();
    for (quint32 id : playing)
        Q_EMIT finished(id, CA_ERROR_DESTROYED);
    // Joins canberra's threads; the callbacks it still makes are posted to us and dropped
    // with us.
    if (m_context)
        Canberra::get()->context_destroy(m_context);
}

int SoundPlayer::ensureContext()
{
    if (m_context)
        return CA_SUCCESS;
    const Canberra *ca = Canberra::get();
    if (!ca)
        return CA_ERROR_NOTAVAILABLE;
    const int r = ca->context_create(&m_context);
    if (r != CA_SUCCESS) {
        m_context = nullptr;
        return r;
    }
    ca->context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Corvidel", CA_PROP_APPLICATION_ID,
                             "corvidel", nullptr);
    // Opening loads the driver, which can then be pinned; a failure here shows again at play.
    if (ca->context_open(m_context) == CA_SUCCESS)
        keepCanberraDriversLoaded();
    return CA_SUCCESS;
}

int SoundPlayer::start(const char *key, const QString &value, std::uint32_t id)
{
    int r = ensureContext();
    if (r != CA_SUCCESS)
        return r;
    const Canberra *ca = Canberra::get();
    ca_proplist *props = nullptr;
    r = ca->proplist_create(&props);
    if (r != CA_SUCCESS)
        return r;
    const QByteArray bytes =
        qstrcmp(key, CA_PROP_MEDIA_FILENAME) == 0 ? QFile::encodeName(value) : value.toUtf8();
    ca->proplist_sets(props, key, bytes.constData());
    ca->proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");
    // Marked before the start: the end may be reported before play_full returns.
    m_playing.insert(id);
    r = ca->context_play_full(m_context, id, props, &SoundPlayer::finishCallback, this);
    ca->proplist_destroy(props);
    if (r != CA_SUCCESS)
        m_playing.remove(id);
    return r;
}

void SoundPlayer::finishCallback(ca_context *, std::uint32_t id, int errorCode, void *userdata)
{
    // Canberra's own thread: the player lives on the user-interface thread.
    auto *player = static_cast<SoundPlayer *>(userdata);
    QMetaObject::invokeMethod(
        player, [player, id, errorCode] { player->onFinished(id, errorCode); }, Qt::QueuedConnection);
}

void SoundPlayer::onFinished(quint32 id, int result)
{
    if (!m_playing.remove(id))
        return;
    Q_EMIT finished(id, result);
}

int SoundPlayer::playFile(const QString &path, bool wait)
{
    m_lastFile = path;
    const std::uint32_t id = m_nextId++;
    m_lastResult = start(CA_PROP_MEDIA_FILENAME, path, id);
    if (m_lastResult != CA_SUCCESS || !wait)
        return m_lastResult;

    // A local loop rather than a blocked thread: windows still paint and datagrams still
    // arrive while the sound plays, but the user cannot act before it has ended.
    QEventLoop loop;
    int endResult = CA_ERROR_CANCELED;
    connect(this, &SoundPlayer::finished, &loop, [&loop, &endResult, id](quint32 done, int result) {
        if (done != id)
            return;
        endResult = result;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(m_syncWaitLimitMs);

    QPointer<SoundPlayer> self(this);
    if (m_playing.contains(id))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return endResult;
    if (m_playing.contains(id)) {
        // Over the limit: stop it; its end is then reported as cancelled.
        Canberra::get()->context_cancel(m_context, id);
        endResult = CA_ERROR_CANCELED;
    }
    m_lastResult = endResult;
    return m_lastResult;
}

int SoundPlayer::playEvent(const QString &eventId)
{
    m_lastResult = start(CA_PROP_EVENT_ID, eventId, m_nextId++);
    return m_lastResult;
}

namespace modGeneral {

int PlayWavFile(SoundPlayer &player, const QString &name, const QString &mode)
{
    const QString file = name + QStringLiteral(".wav");
    if (mode == QLatin1String("sync"))
        return player.playFile(file, true);
    if (mode == QLatin1String("async"))
        return player.playFile(file, false);
    return player.lastResult();
}

int Beep(SoundPlayer &player)
{
    return player.playEvent(QStringLiteral("bell"));
}

} // namespace modGeneral

} // namespace corvidel
