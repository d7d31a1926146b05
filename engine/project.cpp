/*
 * Resolves the app folder once, at construction, and places the app library under it by a fixed
 * file name.
 */
#include "engine/project.h"

#include <QCoreApplication>
#include <QDir>

namespace zelto {

// absoluteFilePath leaves an absolute folder as it is; cleanPath then folds "." and ".." parts, so
// "../app" beside a program in /opt/z/bin gives /opt/z/app.
Project::Project(const QString &folder)
    : m_folder(QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(folder)))
{}

QString Project::appLibraryPath() const
{
    return m_folder + QStringLiteral("/app.so");
}

} // namespace zelto
