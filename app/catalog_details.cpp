/*
 * Seasons are the keys of the episodes map, in keys() order.
 */
#include "catalog_details.h"

namespace zelto {

QStringList Details::seasons() const
{
    return episodes.keys();
}

} // namespace zelto
