#pragma once
// The records in which the service's replies reach the rest of the app.

#include "records_api_exception.h"
#include "records_app_release.h"
#include "records_profile.h"
#include "records_profile_list.h"
#include "records_screen_busy.h"
#include "records_session.h"
#include "records_subscription.h"
#include "records_user_info.h"
#include "records_web_extra.h"
#include "records_xtream.h"
