/*
 * Checks that ComApartment puts the calling thread in a single-threaded COM apartment while it
 * lives. After the object is destroyed, COM must no longer be initialized on that thread.
 */
#include "host/platform/win32/com_apartment.h"

#include <gtest/gtest.h>
#include <objbase.h>

using zelto::win32::ComApartment;

TEST(ComApartment, EntersASingleThreadedApartmentForItsLifetime)
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    {
        ComApartment apartment;
        ASSERT_TRUE(apartment.entered());
        ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
        EXPECT_TRUE(type == APTTYPE_MAINSTA || type == APTTYPE_STA) << type;
    }
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), CO_E_NOTINITIALIZED);
}
