#pragma once

namespace zelto::win32 {

// The main thread's single-threaded COM apartment, entered for the program's whole run.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

    bool entered() const { return m_entered; }

private:
    bool m_entered;
};

} // namespace zelto::win32
