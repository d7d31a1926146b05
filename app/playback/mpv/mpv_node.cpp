/*
 * Turns QVariants into libmpv node trees that stay valid as long as the MpvNode lives, and turns
 * nodes from libmpv back into QVariants. build picks a node format from the variant's type and
 * recurses through buildList and buildMap for nested containers. Every string, key array, child
 * array and list header is stored in a deque member, and a deque keeps its elements in place as it
 * grows, so each pointer inside m_root stays valid.
 */
#include "playback/mpv/mpv_node.h"

namespace zelto {

MpvNode::MpvNode(const QVariant &value) : m_root(build(value)) {}

// The copy lives in m_texts and is not changed afterwards, so the returned pointer stays valid for
// this object's lifetime.
char *MpvNode::keep(const QByteArray &text)
{
    m_texts.push_back(text);
    return m_texts.back().data();
}

mpv_node MpvNode::build(const QVariant &value)
{
    mpv_node node{};
    switch (value.typeId()) {
    case QMetaType::Bool:
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
        break;
    // All four integer types become INT64 through toLongLong.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
        break;
    // A QStringList becomes an array of string nodes through toList.
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return buildList(value.toList());
    case QMetaType::QVariantMap:
        return buildMap(value.toMap());
    // An invalid QVariant becomes a NONE node with no payload.
    case QMetaType::UnknownType:
        node.format = MPV_FORMAT_NONE;
        break;
    // Any other type (QByteArray, QUrl and the like) is sent as its toString text in UTF-8.
    default:
        node.format = MPV_FORMAT_STRING;
        node.u.string = keep(value.toString().toUtf8());
        break;
    }
    return node;
}

mpv_node MpvNode::buildList(const QVariantList &values)
{
    auto &items = m_values.emplace_back();
    // With the space reserved up front, push_back never reallocates, so items.data() stays valid.
    // Nested lists get vectors of their own in m_values.
    items.reserve(values.size());
    for (const QVariant &value : values)
        items.push_back(build(value));
    auto &list = m_lists.emplace_back();
    list.num = static_cast<int>(items.size());
    list.values = items.data();
    list.keys = nullptr;
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    return node;
}

mpv_node MpvNode::buildMap(const QVariantMap &values)
{
    auto &items = m_values.emplace_back();
    auto &keys = m_keys.emplace_back();
    items.reserve(values.size());
    keys.reserve(values.size());
    // QVariantMap iterates in sorted key order, so keys come out sorted, e.g. {"b":1,"a":2}
    // becomes keys a, b.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        keys.push_back(keep(it.key().toUtf8()));
        items.push_back(build(it.value()));
    }
    auto &list = m_lists.emplace_back();
    list.num = static_cast<int>(items.size());
    list.values = items.data();
    list.keys = keys.data();
    mpv_node node{};
    node.format = MPV_FORMAT_NODE_MAP;
    node.u.list = &list;
    return node;
}

QVariant MpvNode::toVariant(const mpv_node &node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
    // An OSD string is read like a plain string.
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return static_cast<qint64>(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(toVariant(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), toVariant(node.u.list->values[i]));
        return map;
    }
    case MPV_FORMAT_BYTE_ARRAY:
        // The bytes are copied, so the result does not depend on libmpv's buffer.
        return QByteArray(static_cast<const char *>(node.u.ba->data), static_cast<qsizetype>(node.u.ba->size));
    default:
        // NONE and any other format give an invalid QVariant.
        return {};
    }
}

} // namespace zelto
