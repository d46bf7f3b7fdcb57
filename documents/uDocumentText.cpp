/*
 * Sorts a text's UTF-16 units into kept, removed and break; a first pass looks for anything that
 * may need changing, and only then does a second build a new string.
 */
#include "documents/uDocumentText.h"

namespace {

enum class Kind { Kept, Removed, Break };

Kind kindOf(char16_t c)
{
    switch (c) {
    case u'\t': return Kind::Kept;
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029': return Kind::Break;
    case u'\u007F':
    case u'\u061C':
    case u'\u200E':
    case u'\u200F':
    case u'\uFFFE':
    case u'\uFFFF': return Kind::Removed;
    default: break;
    }
    // Tested after the switch because tab, LF and CR also lie below 0x20: tested first, they would
    // be removed and words joined.
    if (c < 0x20 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return Kind::Removed;
    return Kind::Kept;
}

} // namespace

QString DocumentText(QString text)
{
    const auto clean = [&text] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // Any surrogate fails the scan, so even a valid pair goes through the rebuild, which
            // copies it unchanged.
            if (QChar::isSurrogate(c) || kindOf(c) != Kind::Kept)
                return false;
        }
        return true;
    };
    // Most texts hold none of these: they are given back as they are, without a copy.
    if (clean())
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A high surrogate at the very end has no partner to read and falls through to the
        // replacement.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[i];
            result += text[++i];
            continue;
        }
        if (QChar::isSurrogate(c)) {
            result += QChar(QChar::ReplacementCharacter);
            continue;
        }
        switch (kindOf(c)) {
        case Kind::Kept: result += QChar(c); break;
        case Kind::Removed: break;
        // In "a\r\nb" CR adds the blank, LF finds CR before it and adds nothing: "a b".
        case Kind::Break:
            // CR LF, and any run of breaks, parts the words once.
            if (i == 0 || kindOf(text[i - 1].unicode()) != Kind::Break)
                result += u' ';
            break;
        }
    }
    return result;
}
