#pragma once

#include <QString>
#include <QStringList>

namespace zelto {

// The folder the app logic is loaded from and the arguments its entry gets. A relative folder
// is taken from the program's own folder, never from the current directory: a shortcut's start
// folder must not be able to plant a library.
class Project
{
public:
    explicit Project(const QString &folder);

    const QString &folder() const { return m_folder; }
    QString appLibraryPath() const;

    const QStringList &arguments() const { return m_arguments; }
    void setArguments(QStringList arguments) { m_arguments = std::move(arguments); }

private:
    QString m_folder;
    QStringList m_arguments;
};

} // namespace zelto
