#pragma once

#include <QString>

class QCoreApplication;

namespace corvidel {

// Installs, for the session's languages (QLocale::system()), the program's catalogue
// corvidel_<lang>.qm from the program folder's translations/ and Qt's own qtbase catalogue.
// Needs to run before any window is built: texts are looked up when they are set. Returns
// the name of the program's catalogue that was loaded, empty when none fits.
QString installTranslations(QCoreApplication &app, const QString &appPath);

} // namespace corvidel
