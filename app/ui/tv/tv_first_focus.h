#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

namespace zelto {

// The first focus of a screen: a control that offers itself first on its page (a list's first
// row, a grid's first card, a banner's watch button) takes the keys once it shows while its page
// holds them, unless they are on a control by then: the viewer who went on meanwhile stays where
// they went. A page has the keys only after its controls were made, and a control made before
// its page shows (its data were at hand) waits for both.
class TvFirstFocus : public QObject
{
    Q_OBJECT

public:
    static void offer(QQuickItem *item);

private:
    explicit TvFirstFocus(QQuickItem *item);

    // Takes the keys or gives the offer up once the item shows on a page that holds the keys.
    void decide();
    bool pageHoldsTheKeys() const;

    QPointer<QQuickItem> m_item;
};

} // namespace zelto
