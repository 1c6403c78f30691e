#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>

namespace corvidel {

// A PNG picture read as a PNG. Left to guess a file's format, Qt's image reader loads every
// image format plugin to ask each whether it knows the file, which costs milliseconds.
QIcon readPngIcon(const QString &path);

// The application's style, with the pictures a window's menu bar asks for as it is built
// read as the PNG files they are (the stock style lets the reader guess).
class StationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit StationStyle(const QString &baseKey);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Wraps the application's style, once.
    static void install();
};

} // namespace corvidel
