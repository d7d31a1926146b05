#pragma once

#include "sources/category.h"
#include "sources/item.h"

#include <QObject>

#include <qcorotask.h>

namespace zelto {

// The screens the browse tab's buttons and chips open on the navigator of context. Each
// completes when its screen has closed again.
QCoro::Task<void> openSearch(QObject *context);
QCoro::Task<void> openSettings(QObject *context);
QCoro::Task<void> openCategoryGrid(QObject *context, Kind kind, Category category);
QCoro::Task<void> openCategoryEditor(QObject *context, Kind kind);

} // namespace zelto
