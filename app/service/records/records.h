#pragma once
// The records in which the service's replies reach the rest of the app.

#include "service/records/api_exception.h"
#include "service/records/app_release.h"
#include "service/records/profile.h"
#include "service/records/profile_list.h"
#include "service/records/screen_busy.h"
#include "service/records/session.h"
#include "service/records/subscription.h"
#include "service/records/user_info.h"
#include "service/records/web_extra.h"
#include "service/records/xtream.h"
