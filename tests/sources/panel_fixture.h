#pragma once

#include "common/catalog_test_kit.h"
#include "common/transport_watch.h"
#include "fakes/panel/fake_panel.h"

#include <memory>

namespace zelto::testing {

inline const QString panelUser = QStringLiteral("user one");
inline const QString panelPassword = QStringLiteral("p@ss+word");

// A panel on loopback and a source over it, with an empty catalogue cache folder; the watch
// sees the source's requests as it sends them.
class PanelTest : public CatalogCacheTest
{
protected:
    std::unique_ptr<Catalog> newSource() const
    {
        return std::make_unique<Catalog>(Catalog::Xtream{panel->address(), panelUser, panelPassword});
    }

    TransportWatch transport; // before the sources, which keep the shared transport
    std::unique_ptr<FakePanel> panel = std::make_unique<FakePanel>(panelUser, panelPassword);
    std::unique_ptr<Catalog> source = newSource();
};

} // namespace zelto::testing
