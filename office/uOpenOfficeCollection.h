#pragma once

// The Writer layer's collections: the document's tables, bookmarks, page styles, text frames
// and pictures, and a table's rows; and the state their document items share.

#include "office/uAutomation.h"

#include <QString>

#include <memory>

namespace oo {
struct Access;
}

// A collection of the suite that a parent object (the document, a table) hands out through a
// getter, read by index and by name, with the one item wrapper every item accessor re-points
// (see uOpenOffice.h). The collection is asked of the parent afresh on every use.
//
// Item is the wrapper of one item. It befriends this template and has
//     void pointAt(const OleObject &parent, const OleObject &object);
// which points it at `object`, an item of the collection of `parent`; the document's items
// have it from TOODocumentItem below.
template <typename Item>
class TOOCollection {
public:
    virtual ~TOOCollection() = default;
    TOOCollection(const TOOCollection &) = delete;
    TOOCollection &operator=(const TOOCollection &) = delete;

    virtual void ReleaseObjects()
    {
        FParent = OleObject();
        FItem->ReleaseObjects();
    }
    qint32 Count() const { return collection().get(QStringLiteral("Count")).toInt(); }

protected:
    // `getter`: the parent's member that returns the collection.
    explicit TOOCollection(const char *getter) : FItem(std::make_unique<Item>()), m_getter(getter) {}

    virtual OleObject collection() const { return FParent.call(QString::fromLatin1(m_getter)).toObject(); }
    OleObject at(int Index) const { return collection().call(QStringLiteral("GetByIndex"), {Index}).toObject(); }
    OleObject named(const QString &Name) const { return collection().call(QStringLiteral("GetByName"), {Name}).toObject(); }
    // Published by the collections that have names to ask for.
    bool IsExist(const QString &Name) const { return collection().call(QStringLiteral("HasByName"), {Name}).toBool(); }
    Item &item(int Index) { return point(at(Index)); }
    Item &item(const QString &Name) { return point(named(Name)); }
    Item &point(const OleObject &object)
    {
        FItem->pointAt(FParent, object);
        return *FItem;
    }

    // The parent's owner sets it through oo::Access.
    friend struct oo::Access;
    OleObject FParent;
    std::unique_ptr<Item> FItem;

private:
    const char *m_getter;
};

// An item of one of the document's collections (a bookmark, page style, frame or picture): the
// document it belongs to and its own object, at which its collection points it.
class TOODocumentItem {
public:
    virtual ~TOODocumentItem() = default;
    virtual void ReleaseObjects()
    {
        FDocument = OleObject();
        FItemObj = OleObject();
    }

protected:
    template <typename>
    friend class TOOCollection;
    void pointAt(const OleObject &document, const OleObject &item)
    {
        FDocument = document;
        FItemObj = item;
    }

    OleObject FDocument;
    OleObject FItemObj;
};
