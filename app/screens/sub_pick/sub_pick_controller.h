#pragma once

#include "screens/sub_pick/line_list_model.h"
#include "ui/root/app_state_reader.h"

#include <QtQml/qqmlregistration.h>

namespace zelto {

// The logic of the line picker: the usable lines as cards, the current one marked, and the
// choice, after which the root router goes on to the profile chooser. It keeps no state of
// its own.
// The base is named in full: QML's type registration finds it only so.
class SubPickController : public zelto::AppStateReader
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel *lines READ lines CONSTANT)

public:
    explicit SubPickController(QObject *parent = nullptr);

    QAbstractListModel *lines() { return &m_lines; }

    Q_INVOKABLE void pick(int row);

protected:
    void stateChanged() override;

private:
    LineListModel m_lines;
};

} // namespace zelto
