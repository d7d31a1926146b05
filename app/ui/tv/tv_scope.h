#pragma once

#include <QQuickItem>

namespace zelto {

// A focus scope that also bounds directional moves: arrows from a control inside it choose only
// among the controls inside it (the rail, the shell's content, a dialog).
class TvScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TvScope(QQuickItem *parent = nullptr);
};

} // namespace zelto
