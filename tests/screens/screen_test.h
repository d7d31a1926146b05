#pragma once

#include "common/event_bound.h"
#include "common/wait_for.h"
#include "engine/url_launcher.h"
#include "settings/translator.h"
#include "ui/root/root_view_fixture.h"
#include "ui/tv/tv_scroll.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/web_pages.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <memory>

namespace zelto::testing {

// Keeps the addresses it is asked to open instead of starting a browser.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// A screen as the root router shows it over the state and the fake service, driven by keys
// and the mouse. The service's web pages go to a recording launcher.
class ScreenTest : public RootViewTest
{
protected:
    static inline const QUrl site{QStringLiteral("https://www.zelto.example")};

    ScreenTest() { WebPages::install(launcher, site); }
    ~ScreenTest() override { WebPages::install(nullptr, {}); }

    QQuickItem *item(const char *objectName) const { return screen->item(QString::fromLatin1(objectName)); }
    QString text(const char *objectName) const
    {
        const QQuickItem *found = item(objectName);
        return found ? found->property("text").toString() : QString();
    }
    // The item named objectName inside the one named scope, for the parts that views share
    // (the text of an error box, the ring of a busy button).
    QQuickItem *itemIn(const char *scope, const char *objectName) const
    {
        QQuickItem *outer = item(scope);
        return outer ? qobject_cast<QQuickItem *>(findByName(outer, QString::fromLatin1(objectName))) : nullptr;
    }
    QString textIn(const char *scope, const char *objectName) const
    {
        const QQuickItem *found = itemIn(scope, objectName);
        return found ? found->property("text").toString() : QString();
    }
    bool isShown(const char *objectName) const
    {
        const QQuickItem *found = item(objectName);
        return found && found->isVisible();
    }
    // Gives the field the focus and types into it as the keyboard does.
    void type(const char *field, const QString &text)
    {
        QQuickItem *target = item(field);
        ASSERT_TRUE(target) << field;
        target->forceActiveFocus();
        screen->typeText(text);
    }
    // A click in the middle of the item, scrolled into view first, as the mouse does.
    void clickOn(const char *objectName)
    {
        ASSERT_TRUE(item(objectName)) << objectName;
        ASSERT_TRUE(item(objectName)->isVisible()) << objectName;
        // Page stacks take no clicks while a page comes or goes.
        ASSERT_TRUE(waitFor([&] { return !stackBusy("navigatorStack") && !stackBusy("rootStack"); }, eventBoundMs));
        // A scroller may still be moving towards the focused control: scroll once it stops. A
        // list that was built afresh meanwhile has a new item of that name.
        QQuickItem *target = nullptr;
        ASSERT_TRUE(waitFor(
            [&] {
                target = item(objectName);
                return target && !scrollingAround(target);
            },
            eventBoundMs))
            << objectName;
        TvScroll::centre(target, 0);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&screen->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Shows the end of the scroller named objectName, for a picture of it.
    void scrollToEnd(const char *objectName)
    {
        QQuickItem *scroller = item(objectName);
        ASSERT_TRUE(scroller) << objectName;
        scroller->setProperty("contentY",
                              std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
    }
    // Whether a scroller around item still moves it into view (the focus kit's scroll
    // animations).
    static bool scrollingAround(const QQuickItem *item) { return TvScroll::scrollingAround(item); }
    bool stackBusy(const char *objectName) const
    {
        const QObject *stack = screen->find(QString::fromLatin1(objectName));
        return stack && stack->property("busy").toBool();
    }
    Notices &notices() const { return *Notices::of(screen->root()); }

    // The texts of the translation table in the current language instead of the keys, as in
    // the app.
    void useTranslations()
    {
        I18nTranslator::install(&screen->engine());
        screen->engine().retranslate();
    }
    // Keeps a picture of the window in the test's build folder and names it in the log.
    void photograph(const QString &name)
    {
        EXPECT_TRUE(waitFor([&] { return !stackBusy("navigatorStack") && !stackBusy("rootStack"); }, eventBoundMs));
        screen->waitForFrame();
        QDir().mkpath(QStringLiteral(ZELTO_SCREENSHOTS));
        const QString file = QStringLiteral(ZELTO_SCREENSHOTS "/") + name + QStringLiteral(".png");
        EXPECT_TRUE(screen->window().grabWindow().save(file)) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }

    QJsonObject bodyOf(const RecordedRequest &request) const { return QJsonDocument::fromJson(request.body).object(); }
    QList<RecordedRequest> requestsOf(const QByteArray &endpoint) const { return service.requestsTo(endpoint); }

    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

} // namespace zelto::testing
