#pragma once

#include "state/shell_state_port.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <optional>

namespace zelto {

// The logic of the shell: the current tab, focus between the rail and the content for remote
// controls, tab requests of other screens and the back press with its double press to leave.
class ShellController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::ShellStatePort *appState READ appState WRITE setAppState NOTIFY contentChanged)
    Q_PROPERTY(QQuickItem *rail READ rail WRITE setRail NOTIFY railChanged)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentItemChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY contentChanged)
    // Line and profile: a change builds the browsing tabs afresh.
    Q_PROPERTY(QString contentKey READ contentKey NOTIFY contentChanged)

public:
    static constexpr int tabCount = 5;
    static constexpr qint64 doublePressMs = 2000;

    explicit ShellController(QObject *parent = nullptr);

    ShellStatePort *appState() const { return m_state; }
    void setAppState(ShellStatePort *state);
    QQuickItem *rail() const { return m_rail; }
    void setRail(QQuickItem *rail);
    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);
    int tab() const { return m_tab; }
    void setTab(int tab);
    bool hasCatalog() const;
    QString contentKey() const;

    // Keys that reach the rail: arrow right goes to the content.
    Q_INVOKABLE bool railKey(int key);
    // Keys that reach the content: arrow left at its left edge goes to the current tab's rail
    // item, held as pressed once: the left edge of every row leads on to the rail alike.
    Q_INVOKABLE bool edge(int key);
    // Focuses the remembered control of the content, else the visible one whose centre is
    // nearest to the rail item's.
    Q_INVOKABLE bool toContent();
    Q_INVOKABLE void back();

signals:
    void contentChanged();
    void railChanged();
    void contentItemChanged();
    void tabChanged();
    void leaveRequested();
    void exitNoticeRequested();

private:
    void onReq();
    void onStateChanged();
    void go(int index);
    void track(QQuickItem *focused);
    void watchWindow();
    QList<QQuickItem *> railItems() const;
    QQuickItem *railItemOfTab() const;
    // The centre of the rail item that has or last had the focus, else the left middle.
    QPointF referencePoint() const;
    void toContentAfterNextFrame();

    QPointer<ShellStatePort> m_state;
    QPointer<QQuickItem> m_rail;
    QPointer<QQuickItem> m_content;
    QPointer<QQuickItem> m_lastContentFocus;
    QMetaObject::Connection m_focusWatch;
    QString m_contentKey;
    bool m_hasCatalog = false;
    int m_tab = 0;
    std::optional<qint64> m_lastBack;
};

} // namespace zelto
