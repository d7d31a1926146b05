#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QKeyEvent;

namespace zelto {

// The keys of a TvField on a television: the field stays read-only, so that arrows move past
// it, until OK starts editing and asks for the on-screen keyboard; losing the focus ends it.
// Away from a television it does nothing.
class TvFieldKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)

public:
    explicit TvFieldKeys(QObject *parent = nullptr);

    QQuickItem *field() const { return m_field; }
    void setField(QQuickItem *field);
    bool editing() const { return m_editing; }

signals:
    void fieldChanged();
    void editingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKeyDown(const QKeyEvent &event);
    void setEditing(bool editing);
    void onFocusChanged(bool focused);

    QPointer<QQuickItem> m_field;
    QMetaObject::Connection m_focusWatch;
    bool m_editing = false;
};

} // namespace zelto
