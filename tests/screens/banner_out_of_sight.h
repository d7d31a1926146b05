#pragma once

#include "common/task_wait.h"
#include "ui/navigator/navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <array>
#include <functional>
#include <optional>

namespace zelto::testing {

// The ways a banner leaves the viewer's sight and comes back: its list scrolled past it, and a
// page opened over it.
class BannerOutOfSight
{
public:
    struct Way {
        const char *name;
        std::function<void()> leave;
        std::function<void()> back;
    };

    BannerOutOfSight(QQmlEngine &engine, QQuickItem *list, QQuickItem *banner)
        : m_list(list), m_banner(banner), m_cover(new QQmlComponent(&engine, list))
    {
        m_cover->setData("import QtQuick\nItem { objectName: \"coverPage\" }",
                         QUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/tests/Cover.qml")));
    }

    std::array<Way, 2> ways()
    {
        return {{
            {"scrolled past", [this] { scrollPast(); }, [this] { scrollToTop(); }},
            {"covered by a page", [this] { cover(); }, [this] { Navigator::of(m_banner)->pop(); }},
        }};
    }

private:
    void scrollPast()
    {
        const qreal below = m_list->mapFromItem(m_banner, {0, m_banner->height()}).y();
        m_list->setProperty("contentY", m_list->property("contentY").toReal() + below + 1);
    }
    // Rows built as they scroll into view move the list's origin: its top is where the head is.
    void scrollToTop()
    {
        m_list->setProperty("contentY", m_list->property("originY").toReal() - m_list->property("topMargin").toReal());
    }
    void cover() { m_opened.emplace(Navigator::of(m_banner)->open(QVariant::fromValue(m_cover), {})); }

    QQuickItem *m_list;
    QQuickItem *m_banner;
    QQmlComponent *m_cover;
    std::optional<RunningTask<QVariant>> m_opened;
};

} // namespace zelto::testing
