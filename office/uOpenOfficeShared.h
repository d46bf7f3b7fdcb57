#pragma once

// What the Writer layer's units share inside the layer (not for its callers): the one error of
// the layer's own checks, the check that a cursor stands for a Writer text position, the access
// to what cursors and collections keep from their callers, and the insertion and removal of
// text contents.
#include "office/uOpenOfficeCollection.h"
#include "office/uOpenOfficeCursors.h"

#include <functional>

namespace oo {

// Throws the layer's own check as DolmiraError with its fixed message.
[[noreturn]] void Fail(const char *message);
inline constexpr auto NotWriterCursor = "Cursor must be a Writer property.";

// Fails with NotWriterCursor unless the cursor is a Writer cursor.
void RequireWriterCursor(const TOOBaseCursor &cursor);

// How the layer's own classes reach what a wrapper keeps from its callers: the suite's text
// cursor under a cursor wrapper (which a document, table, page style or frame places, and
// which insertions and other cursors read), the document a cursor makes its fields in, and
// the parent object a collection reads its items from.
struct Access {
    static const OleObject &cursor(const TOOBaseCursor &wrapper) { return wrapper.FCursorObj; }
    static void setCursor(TOOBaseCursor &wrapper, const OleObject &cursor) { wrapper.FCursorObj = cursor; }
    template <typename Cursor>
    static Cursor &withDocument(Cursor &wrapper, const OleObject &document)
    {
        static_cast<TOOBaseCursor &>(wrapper).FDocument = document;
        return wrapper;
    }
    template <typename Collection>
    static Collection &withParent(Collection &collection, const OleObject &parent)
    {
        collection.FParent = parent;
        return collection;
    }
};

// The document's body text.
OleObject BodyText(const OleObject &document);
// A new text content: an instance of the document's service.
OleObject NewContent(const OleObject &document, const char *service);
// Inserts the content into `text` at the cursor, over the cursor's selection when `absorb`,
// and names it unless Name is empty.
void InsertContent(const OleObject &text, const TOOBaseCursor &cursor, const OleObject &content, bool absorb, const QString &Name);
// Removes a text content from the document's body text.
void RemoveContent(const OleObject &document, const OleObject &content);
// Removes the content `find` returns; when either fails, the layer's check fails with `failure`.
void RemoveFound(const OleObject &document, const std::function<OleObject()> &find, const char *failure);

} // namespace oo
