// Feeds arbitrary bytes to the profile file parser, then reads, writes and reads back.
#include "platform/ProfileFile.h"
#include "platform/Windows1252.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    corvidel::ProfileFile pf = corvidel::ProfileFile::parse(bytes);
    // Parsing and writing back unchanged must give the same bytes.
    if (pf.serialize() != bytes)
        __builtin_trap();
    // Names taken from the input itself reach the interesting lines.
    const QString section =
        bytes.size() > 2 ? corvidel::windows1252::decode(bytes.left(3)) : QStringLiteral("Main");
    const QString key =
        bytes.size() > 5 ? corvidel::windows1252::decode(bytes.mid(3, 3)) : QStringLiteral("Port");
    (void)pf.value(section, key);
    (void)pf.keys(section);
    pf.setValue(section, key, QStringLiteral("v"));
    const auto back = corvidel::ProfileFile::parse(pf.serialize()).value(section, key);
    // A key written is read back, unless its name cannot be one (holds "=", a line end or "[").
    const bool plainNames = !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n')) &&
                            !key.contains(QLatin1Char('\r')) && !section.contains(QLatin1Char('\n')) &&
                            !section.contains(QLatin1Char('\r')) && !section.contains(QLatin1Char(']')) &&
                            !key.trimmed().startsWith(QLatin1Char('[')) && !key.trimmed().isEmpty() &&
                            !section.trimmed().isEmpty();
    if (plainNames && back != QStringLiteral("v"))
        __builtin_trap();
    pf.remove(section, key);
    pf.remove(section);
    (void)pf.serialize();
    return 0;
}
