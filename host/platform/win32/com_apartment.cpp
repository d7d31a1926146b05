#include "host/platform/win32/com_apartment.h"

#include <objbase.h>

namespace zelto::win32 {

// m_entered is true only when CoInitializeEx succeeds, so the destructor pairs each successful
// entry with exactly one CoUninitialize.
ComApartment::ComApartment() : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment()
{
    if (m_entered)
        CoUninitialize();
}

} // namespace zelto::win32
