/*
 * Runs the module's registrations once per process, however often it is called.
 */
#include "ui/ui_module.h"

#include "ui/theme/brand_fonts.h"

#include <QCoro/QCoroQml>

namespace zelto {

void registerUiModule()
{
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        registerBrandFonts();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace zelto
