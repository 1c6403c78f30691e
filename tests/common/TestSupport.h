#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace corvidel::test {

// Whole-file helpers for tests that compare bytes exactly.
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

// Runs the event loop until `done` holds or `ms` pass; returns whether it held.
bool waitFor(const std::function<bool()> &done, int ms = 5000);

} // namespace corvidel::test
