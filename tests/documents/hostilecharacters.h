/*
 * Supplies one shared table of awkward strings, each paired with the text a document must show for
 * it, so that tests of different document kinds can hold them to the same answers.
 * HostileCharacters() hands out the rows by reference, and a test walks them or turns them into
 * data rows under their names.
 */
#pragma once

#include <QList>
#include <QString>

// Characters a user's text may hold that no document can, or that would change the document
// around them, each between "A" and "B", and the text every document must say instead.
struct HostileCharacter {
    const char *name;
    QString text, shown;
};

// The table is a function-local static, built on the first call and kept until the program ends,
// so the reference stays valid.
inline const QList<HostileCharacter> &HostileCharacters()
{
    // Characters are joined as QChar because a char literal would end at the null. CR LF must give
    // one space, not two; a lone surrogate becomes U+FFFD.
    static const QList<HostileCharacter> characters{
        {"null", QString("A") + QChar(0x0000) + "B", "AB"},
        {"start of heading", QString("A") + QChar(0x0001) + "B", "AB"},
        {"bell", QString("A") + QChar(0x0007) + "B", "AB"},
        {"backspace", QString("A") + QChar(0x0008) + "B", "AB"},
        {"vertical tab", QString("A") + QChar(0x000B) + "B", "A B"},
        {"form feed", QString("A") + QChar(0x000C) + "B", "A B"},
        {"escape", QString("A") + QChar(0x001B) + "B", "AB"},
        {"unit separator", QString("A") + QChar(0x001F) + "B", "AB"},
        {"delete", QString("A") + QChar(0x007F) + "B", "AB"},
        {"line feed", QString("A\nB"), "A B"},
        {"carriage return and line feed", QString("A\r\nB"), "A B"},
        {"line separator", QString("A") + QChar(0x2028) + "B", "A B"},
        {"tab", QString("A\tB"), "A\tB"},
        {"right-to-left override", QString("A") + QChar(0x202E) + "B", "AB"},
        {"left-to-right embedding", QString("A") + QChar(0x202A) + "B", "AB"},
        {"right-to-left isolate", QString("A") + QChar(0x2067) + "B", "AB"},
        {"left-to-right mark", QString("A") + QChar(0x200E) + "B", "AB"},
        {"right-to-left mark", QString("A") + QChar(0x200F) + "B", "AB"},
        {"Arabic letter mark", QString("A") + QChar(0x061C) + "B", "AB"},
        {"non-character", QString("A") + QChar(0xFFFF) + "B", "AB"},
        {"lone surrogate", QString("A") + QChar(0xD800) + "B", QString("A") + QChar(0xFFFD) + "B"},
        {"surrogate pair", QString("A") + QString::fromUcs4(U"\U0001F3E0") + "B", QString("A") + QString::fromUcs4(U"\U0001F3E0") + "B"},
        {"Cyrillic and signs", QString("Дом «№ 5» & $1 \\ ^"), QString("Дом «№ 5» & $1 \\ ^")},
    };
    return characters;
}
