#pragma once

#include <QAnimationDriver>

namespace zelto::testing {

// While it lives, animations and transitions move only when the test moves them on, so that a
// test can act in the middle of one however slow or loaded the machine is.
class HeldAnimations : public QAnimationDriver
{
public:
    HeldAnimations();
    ~HeldAnimations() override;
    HeldAnimations(const HeldAnimations &) = delete;
    HeldAnimations &operator=(const HeldAnimations &) = delete;

    void advanceBy(qint64 ms);
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

} // namespace zelto::testing
