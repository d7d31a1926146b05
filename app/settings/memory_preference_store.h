#pragma once

#include "settings/preference_store.h"

#include <QMap>

namespace zelto {

// A preference store that lives only as long as the process: for tests.
class MemoryPreferenceStore final : public PreferenceStore
{
public:
    QStringList keys() const override { return m_texts.keys(); }
    QCoro::Task<void> remove(QString key) override;

protected:
    std::optional<QString> readText(const QString &key) const override;
    QCoro::Task<void> writeText(QString key, QString text) override;

private:
    QMap<QString, QString> m_texts;
};

} // namespace zelto
