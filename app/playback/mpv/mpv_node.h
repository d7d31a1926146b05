#pragma once

#include <QVariant>
#include <deque>
#include <vector>

#include <mpv/client.h>

namespace zelto {

// A libmpv node built from a QVariant (text, flag, integer, real, list or map), with the
// storage it points into. Commands go to libmpv this way, never as command strings.
class MpvNode
{
public:
    explicit MpvNode(const QVariant &value);
    MpvNode(const MpvNode &) = delete;
    MpvNode &operator=(const MpvNode &) = delete;

    mpv_node *get() { return &m_root; }

    // The QVariant form of a node libmpv gave us.
    static QVariant toVariant(const mpv_node &node);

private:
    mpv_node build(const QVariant &value);
    mpv_node buildList(const QVariantList &values);
    mpv_node buildMap(const QVariantMap &values);
    char *keep(const QByteArray &text);

    std::deque<QByteArray> m_texts;
    std::deque<std::vector<mpv_node>> m_values;
    std::deque<std::vector<char *>> m_keys;
    std::deque<mpv_node_list> m_lists;
    mpv_node m_root;
};

} // namespace zelto
