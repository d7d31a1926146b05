#pragma once

#include "screens/category_editor/category_row_model.h"
#include "sources/item.h"
#include "ui/root/app_state_reader.h"

#include <QHash>
#include <QList>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// Hides and shows the categories of each kind for the entered profile. Each kind's list is
// fetched at most once while the screen is open; the switches follow the profile's hidden
// categories as the state changes them.
// Opened by open(from, kind) (the movie, series and live tabs, which load again once it
// completes); QML pushes CategoryEditorScreen.qml with kind (0 live, 1 movie, 2 series).
class CategoryEditorState : public zelto::AppStateReader, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The kind shown first; the chips change the kind shown.
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(int shownKind READ shownKind NOTIFY changed)
    Q_PROPERTY(QAbstractListModel *categories READ categories CONSTANT)
    // The list of the kind shown is still on its way.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    // The profile hides some category of the kind shown, listed or not.
    Q_PROPERTY(bool anyHidden READ anyHidden NOTIFY changed)

public:
    explicit CategoryEditorState(QObject *parent = nullptr);

    // Pushes the editor on the navigator of from; completes when it closes.
    static QCoro::Task<void> open(QObject *from, Kind kind);

    int kind() const { return int(m_kind); }
    void setKind(int kind);
    int shownKind() const { return int(current()); }
    QAbstractListModel *categories() { return &m_rows; }
    bool loading() const;
    int shownCount() const;
    int total() const { return int(m_rows.rows().size()); }
    bool anyHidden() const { return !m_hidden.isEmpty(); }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void choose(int kind);
    Q_INVOKABLE void setShown(int row, bool shown);
    Q_INVOKABLE void showAll();

signals:
    void changed();

protected:
    void stateChanged() override;

private:
    Kind current() const { return m_chosen.value_or(m_kind); }
    void fetchIfNew(Kind kind);
    QCoro::Task<void> fetch(Kind kind);
    void rebuild();

    CategoryRowModel m_rows;
    Kind m_kind = Kind::movie;
    std::optional<Kind> m_chosen;
    // Each kind's list once fetched; a kind that is on its way has none yet.
    QHash<int, std::optional<QList<Category>>> m_lists; // by the kind's index
    QSet<QString> m_hidden;                             // of the kind shown
    // Lists are fetched once the kind to show first is known.
    bool m_complete = false;
};

} // namespace zelto
