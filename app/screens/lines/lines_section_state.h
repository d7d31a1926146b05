#pragma once

#include "screens/lines/own_line_list_model.h"
#include "ui/root/app_state_reader.h"

#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

namespace zelto {

// The logic of the account tab's block of the viewer's own lines: the lines with their state
// and the current one marked, the switch to another, the removal after a question, and the
// room for new lines up to the limit.
// The base is named in full: QML's type registration finds it only so.
class LinesSectionState : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *lines READ lines CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY linesChanged)
    Q_PROPERTY(int limit READ limit CONSTANT)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY linesChanged)
    Q_PROPERTY(bool guest READ guest NOTIFY linesChanged)
    // The question asked before a line is removed; it closes with true for yes.
    Q_PROPERTY(QQmlComponent *removeDialog READ removeDialog WRITE setRemoveDialog NOTIFY removeDialogChanged)

public:
    static constexpr int lineLimit = 20;
    static constexpr int noticeMs = 4000;

    explicit LinesSectionState(QObject *parent = nullptr);

    QAbstractListModel *lines() { return &m_lines; }
    int count() const { return int(m_lines.rows().size()); }
    int limit() const { return lineLimit; }
    bool canAdd() const { return count() < lineLimit; }
    bool guest() const { return m_guest; }
    QQmlComponent *removeDialog() const { return m_removeDialog; }
    void setRemoveDialog(QQmlComponent *dialog);

    // Watches with the line of the row from now on.
    Q_INVOKABLE void use(int row);
    // Asks, then removes the line of the row.
    Q_INVOKABLE void remove(int row);
    // Leaves guest mode, so that the sign-in screen shows.
    Q_INVOKABLE void signIn();

signals:
    void linesChanged();
    void removeDialogChanged();

protected:
    void stateChanged() override;

private:
    QCoro::Task<void> askAndRemove(Subscription line);
    std::optional<Subscription> lineAt(int row) const;

    OwnLineListModel m_lines;
    bool m_guest = false;
    QPointer<QQmlComponent> m_removeDialog;
};

} // namespace zelto
