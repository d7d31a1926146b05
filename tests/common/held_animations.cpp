#include "held_animations.h"

#include <QCoreApplication>

namespace zelto::testing {

HeldAnimations::HeldAnimations()
{
    install();
}

HeldAnimations::~HeldAnimations()
{
    uninstall();
}

void HeldAnimations::advanceBy(qint64 ms)
{
    // An animation that began since the last step starts its clock in this step and shows its
    // value from the next one.
    QCoreApplication::processEvents();
    m_elapsed += ms;
    advance();
    QCoreApplication::processEvents();
    advance();
}

} // namespace zelto::testing
