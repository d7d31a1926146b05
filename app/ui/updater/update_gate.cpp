/*
 * Turns the current updater's state into what the update card binds to. Every property reports
 * through the one changed signal, which fires when the updater's offer or progress changes, when
 * the language changes, and after a postponement or an install error. The updater is taken once at
 * construction, so a gate made before one is current stays without it. Only refresh decides shown;
 * the other getters read the updater live.
 */
#include "ui/updater/update_gate.h"

#include "settings/translations.h"
#include "support/app_version.h"
#include "support/async.h"
#include "ui/tv/tv.h"
#include "ui/updater/updater.h"

#include <cmath>

namespace zelto {

namespace {

// Binary megabytes: a release of 5452595 bytes reads as 5.2 MB.
constexpr double bytesPerMegabyte = 1048576.0;

} // namespace

UpdateGate::UpdateGate(QObject *parent) : QObject(parent), m_updater(Updater::current())
{
    if (m_updater) {
        connect(m_updater, &Updater::availableChanged, this, &UpdateGate::refresh);
        connect(m_updater, &Updater::progressChanged, this, &UpdateGate::changed);
    }
    connect(L::instance(), &L::langChanged, this, &UpdateGate::changed);
    refresh();
}

bool UpdateGate::forced() const
{
    return m_updater && m_updater->available() && m_updater->available()->force;
}

QString UpdateGate::versionLine() const
{
    if (!m_updater || !m_updater->available())
        return {};
    const AppRelease &release = *m_updater->available();
    return appVersion + QStringLiteral(" → ") + release.version + QStringLiteral(" · ") +
           QString::number(double(release.size) / bytesPerMegabyte, 'f', 1) + QStringLiteral(" MB");
}

QString UpdateGate::notes() const
{
    return m_updater && m_updater->available() ? m_updater->available()->notes : QString();
}

bool UpdateGate::downloading() const
{
    return m_updater && m_updater->progress().has_value();
}

double UpdateGate::progress() const
{
    return m_updater ? m_updater->progress().value_or(0) : 0;
}

QString UpdateGate::progressText() const
{
    // Updater::start sets the progress to 1 just before it launches the installer.
    if (progress() >= 1)
        return L::t(QStringLiteral("update_opening"));
    return L::t(QStringLiteral("downloading")) + QStringLiteral(" %") + QString::number(std::lround(progress() * 100));
}

void UpdateGate::postpone()
{
    if (!m_updater || !m_updater->available())
        return;
    // Only this build is dismissed, and only in memory: a later build shows the card again.
    m_dismissedBuild = m_updater->available()->build;
    refresh();
}

void UpdateGate::update()
{
    fireAndForget(install());
}

QCoro::Task<void> UpdateGate::install()
{
    if (!m_updater || !m_updater->available())
        co_return;
    // The old error is cleared and announced before the download, so it does not linger beside the
    // progress.
    m_error.clear();
    emit changed();
    // The gate can be destroyed while the install awaits; the guard keeps it from writing to a
    // dead object.
    QPointer self(this);
    const std::optional<QString> problem = co_await m_updater->install(*m_updater->available());
    if (!self)
        co_return;
    if (problem) {
        m_error = *problem;
        emit changed();
    }
}

int UpdateGate::keyDown(int key, bool focusInside)
{
    if (isBackKey(key)) {
        if (!forced() && !downloading())
            postpone();
        // Back is always taken so it never reaches the covered app, even when it cannot postpone.
        return int(KeyAnswer::Take);
    }
    return int(focusInside ? KeyAnswer::Pass : KeyAnswer::FocusUpdate);
}

void UpdateGate::refresh()
{
    const std::optional<AppRelease> release = m_updater ? m_updater->available() : std::nullopt;
    m_shown = release && (release->force || release->build != m_dismissedBuild);
    emit changed();
}

} // namespace zelto
