#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <qcorotask.h>

namespace zelto {

class BackHandler;
class NavigatorPageWatch;

// The app's page stack over the StackView of a NavigatorView, with dialogs and sheets in the
// tree above it. Opening a page, dialog or sheet completes when it goes away for any reason:
// closed with a result, closed with the others, or destroyed with the whole view.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Layer { page, dialog, sheet };

    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // The navigator of the engine that made member.
    static Navigator *of(const QObject *member);

    // Opens a page (a Component or the address of a QML file) or a dialog or sheet (a
    // Component) with initial properties; completes with what it was closed with, else null.
    QCoro::Task<QVariant> open(QVariant page, QVariantMap properties, Layer layer = Layer::page);

    Q_INVOKABLE QCoro::QmlTask push(const QVariant &page, const QVariantMap &properties = {});
    Q_INVOKABLE QCoro::QmlTask showDialog(const QVariant &content, const QVariantMap &properties = {});
    Q_INVOKABLE QCoro::QmlTask showSheet(const QVariant &content, const QVariantMap &properties = {});
    // Closes the topmost page, dialog or sheet with result; the home page stays.
    Q_INVOKABLE void pop(const QVariant &result = {});
    // Closes page with result when it is the topmost page, dialog or sheet; false otherwise.
    bool popIfTop(const QQuickItem *page, const QVariant &result = {});
    // Closes everything above the home page.
    Q_INVOKABLE void popAll();
    // Closes item (an open page, dialog or sheet) and everything opened above it, whatever is
    // on top; nothing when item is not open.
    void closeFrom(QQuickItem *item);
    // The back request: closes the top dialog or sheet, else lets the top page's back handler
    // take it, else closes the top page, else leaves the app.
    Q_INVOKABLE void back();
    Q_INVOKABLE void leaveApp();
    // Called by the NavigatorView when it is made.
    Q_INVOKABLE void attach(QQuickItem *view);
    // Pages, dialogs and sheets above the home page.
    int depth() const { return int(m_entries.size()); }
    // The page that item lies on, or that lies under the dialog or sheet holding it: an item
    // that stays while that page is open. The view itself stands for the home page.
    QQuickItem *pageOf(const QQuickItem *item) const;

    void addBackHandler(BackHandler *handler);
    void removeBackHandler(BackHandler *handler);

signals:
    void leaving();
    // A page, dialog or sheet was opened or closed.
    void depthChanged();

private:
    struct Entry {
        QPointer<QQuickItem> item;
        Layer layer;
        QPointer<QQuickItem> focusBefore;
        QPointer<NavigatorPageWatch> watch;
    };

    QQuickItem *place(const QVariant &page, const QVariantMap &properties, Layer layer);
    void close(const Entry &entry);
    // Drops the entries whose page went away by other means.
    void forget();
    BackHandler *activeBackHandler() const;
    static void restoreFocus(QQuickItem *item);

    QPointer<QQuickItem> m_view;
    QList<Entry> m_entries;
    QList<QPointer<BackHandler>> m_backHandlers;
};

} // namespace zelto
