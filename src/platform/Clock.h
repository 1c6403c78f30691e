#pragma once

#include <QDateTime>

#include <functional>

namespace corvidel {

// The station's local clock; tests set their own.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace corvidel
