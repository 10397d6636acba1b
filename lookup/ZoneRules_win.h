// The daylight-saving rules of a Windows time zone, read from the registry's zone list.
#pragma once

#include <string>

#include "lookup/CityTime.h"

namespace rilo {

// The rules of zone `key` (such as "Eastern Standard Time") in force in `year`: the zone's
// dynamic rule of that year when it has one, its general rule otherwise. False when the
// zone is not in the registry or its value is damaged.
bool ReadZoneRule(const std::string& key, int year, ZoneRule* rule);

}  // namespace rilo
