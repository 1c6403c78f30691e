#include "PrintModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace corvidel::printing {

namespace {

QString &moduleFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void setModuleFolder(const QString &folder)
{
    moduleFolder() = folder;
}

const Api *api(QString *why)
{
    static const Api *loaded = nullptr;
    if (loaded)
        return loaded;
    // Only absolute places, never the working folder: beside the program (a build, an unpacked
    // copy), then the program's library folder of an installation.
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList places;
    if (!moduleFolder().isEmpty())
        places << moduleFolder();
    places << program.absolutePath()
           << QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../" CORVIDEL_LIBDIR "/corvidel")));
    for (const QString &place : places) {
        const QString file = place + QStringLiteral("/corvidel-print.so");
        if (!QFileInfo(file).isFile())
            continue;
        QLibrary library(file);
        using Entry = const Api *(*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("corvidel_print_api"));
        if (!entry) {
            if (why)
                *why = library.errorString();
            return nullptr;
        }
        loaded = entry();
        return loaded;
    }
    if (why)
        *why = QStringLiteral("corvidel-print.so is not installed (looked in %1)").arg(places.join(u", "));
    return nullptr;
}

void PrinterDeleter::operator()(QPrinter *printer) const
{
    // A printer exists only after the module was opened.
    if (printer)
        api(nullptr)->deletePrinter(printer);
}

} // namespace corvidel::printing
