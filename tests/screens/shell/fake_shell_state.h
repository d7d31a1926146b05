#pragma once

#include "state/shell_state_port.h"

// The application state as the shell reads it, set by tests.
class FakeShellState : public zelto::ShellStatePort
{
    Q_OBJECT

public:
    bool hasCatalog() const override { return m_catalog; }
    qint64 subId() const override { return m_subId; }
    qint64 profileId() const override { return m_profileId; }
    int tabRequest() const override { return m_tabRequest; }
    void clearTabRequest() override { m_tabRequest = -1; }

    void goTab(int index)
    {
        m_tabRequest = index;
        emit tabRequested();
    }
    void setLine(qint64 subId, bool catalog)
    {
        m_subId = subId;
        m_catalog = catalog;
        emit changed();
    }
    void setProfile(qint64 profileId)
    {
        m_profileId = profileId;
        emit changed();
    }

private:
    bool m_catalog = true;
    qint64 m_subId = 3;
    qint64 m_profileId = 7;
    // -1 means no tab request is pending.
    int m_tabRequest = -1;
};
