#pragma once

#include "Station.h"
#include "platform/Fault.h"

#include <QString>

// The station's own profile: its record in the shared profile file, loaded into the station
// and the preferences a user may change written back.
namespace corvidel::modCorvidel {

// The words before " Error # " of a profile-file report, which ends the program.
inline constexpr QLatin1String UserDataWhere{"modCorvidel gsUserData"};

// "get": loads the profile of gsUserName (or the no-profile values when it has no record);
// "set": writes the user's own preferences back into its record (nothing when it has none);
// any other mode reads nothing. A fault is a profile file that cannot be read or written.
Fault gsUserData(Station &st, const QString &sMode);

// The whole profile load: identity by [Profile] Type, the record, the signature name, and the
// ShowRecent and time format settings.
Fault GetUserSettings(Station &st);

// The user label's caption for the station.
QString userLabelCaption(const Station &st);

} // namespace corvidel::modCorvidel
