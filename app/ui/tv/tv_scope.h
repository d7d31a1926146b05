#pragma once

#include <QQuickItem>

namespace zelto {

// A focus scope that bounds where the keys go: arrows from a control inside it choose only among
// the controls inside it (the rail, the shell's content, a dialog), and a control inside it that
// hides, is disabled or goes hands the keys to another one inside it while it holds one. A scope
// that is a layer over the app (a dialog, a sheet, the update card) is a page of its own, and the
// Tab chain goes round its controls only.
class TvScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool page READ isPage WRITE setPage NOTIFY pageChanged)

public:
    explicit TvScope(QQuickItem *parent = nullptr);

    bool isPage() const { return m_page; }
    void setPage(bool page);

signals:
    void pageChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // A page that opens or closes has the keys looked at again.
    void tellKeeper();

    bool m_page = false;
};

} // namespace zelto
