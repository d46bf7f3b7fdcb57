/*
 * Turns each document operation into a chain of late-bound calls that starts at MyWord and walks
 * to the member it needs. Create has to run first, and a document has to be added or opened before
 * saving, adding content or replacing text, since those work on the active document. New content
 * goes in just before the final paragraph mark, so successive calls build the document from top to
 * bottom. Failed automation calls leave as exceptions, except in Close.
 */
#include "office/uWord.h"

#include "config/uErrors.h"

namespace {

// The position just before the final paragraph mark of the active document.
int BeforeFinalMark(const OleObject &word)
{
    // End lies one past the final mark, so a document that holds only that mark has End 1 and
    // gives 0.
    return word.object(QStringLiteral("ActiveDocument")).call(QStringLiteral("Range")).toObject().get(QStringLiteral("End")).toInt() - 1;
}

} // namespace

void TWord::Create() { MyWord = CreateOleObject(QString::fromLatin1(WordProgId)); }

void TWord::NewDoc() { MyWord.object(QStringLiteral("Documents")).call(QStringLiteral("Add")); }

void TWord::NewDoc(const QString &TemplatePath)
{
    MyWord.object(QStringLiteral("Documents")).call(QStringLiteral("Add"), {TemplatePath});
}

void TWord::OpenDoc(const QString &FilePath, bool ReadOnly)
{
    MyWord.object(QStringLiteral("Documents"))
        .call(QStringLiteral("Open"), {}, {{QStringLiteral("FileName"), FilePath}, {QStringLiteral("ReadOnly"), ReadOnly}});
}

void TWord::SaveAs(const QString &FileName)
{
    MyWord.object(QStringLiteral("ActiveDocument")).call(QStringLiteral("SaveAs2"), {}, {{QStringLiteral("FileName"), FileName}});
}

void TWord::Show() { MyWord.set(QStringLiteral("Visible"), true); }

void TWord::Hide() { MyWord.set(QStringLiteral("Visible"), false); }

bool TWord::Close()
{
    try {
        if (MyWord.get(QStringLiteral("Visible")).toBool())
            MyWord.set(QStringLiteral("Visible"), false);
        // After Quit the instance answers nothing more: with the engine in uWordEngine.cpp a
        // second Close fails at reading Visible and returns false.
        MyWord.call(QStringLiteral("Quit"));
        return true;
    } catch (...) {
        return false;
    }
}

OleObject TWord::AddTable(int RowCount, int ColCount)
{
    const int position = BeforeFinalMark(MyWord);
    // Start equals end, so the range is empty and the table goes in without replacing text.
    const OleObject range =
        MyWord.object(QStringLiteral("ActiveDocument")).call(QStringLiteral("Range"), {position, position}).toObject();
    const OleObject table = MyWord.object(QStringLiteral("ActiveDocument"))
                                .object(QStringLiteral("Tables"))
                                .call(QStringLiteral("Add"), {},
                                      {{QStringLiteral("Range"), range},
                                       {QStringLiteral("NumRows"), RowCount},
                                       {QStringLiteral("NumColumns"), ColCount}})
                                .toObject();
    table.object(QStringLiteral("Borders")).set(QStringLiteral("InsideLineStyle"), 1);
    table.object(QStringLiteral("Borders")).set(QStringLiteral("OutsideLineStyle"), 1);
    return table;
}

void TWord::AddParagraph(const QString &str)
{
    const int position = BeforeFinalMark(MyWord);
    // Both ends are set to leave the selection empty: with a whole document selected as 0..6 and
    // position 5, setting Start alone would leave 5..6 selected.
    MyWord.object(QStringLiteral("Selection")).set(QStringLiteral("Start"), position);
    MyWord.object(QStringLiteral("Selection")).set(QStringLiteral("End"), position);
    MyWord.object(QStringLiteral("Selection")).call(QStringLiteral("TypeText"), {str});
    MyWord.object(QStringLiteral("Selection")).call(QStringLiteral("TypeParagraph"));
}

bool TWord::FindAndReplace(const QString &FindText, const QString &ReplaceText)
{
    // Each step fetches Find again. This works because the settings are kept by the application,
    // not by the object fetched.
    const auto find = [this] { return MyWord.object(QStringLiteral("Selection")).object(QStringLiteral("Find")); };
    find().set(QStringLiteral("MatchSoundsLike"), false);
    find().set(QStringLiteral("MatchAllWordForms"), false);
    find().set(QStringLiteral("MatchWholeWord"), false);
    find().set(QStringLiteral("Format"), false);
    find().set(QStringLiteral("Forward"), true);
    find().call(QStringLiteral("ClearFormatting"));
    find().set(QStringLiteral("Text"), FindText);
    find().object(QStringLiteral("Replacement")).set(QStringLiteral("Text"), ReplaceText);
    return find().call(QStringLiteral("Execute"), {}, {{QStringLiteral("Replace"), 2}}).toBool();
}

bool TWord::CheckInstall() { return OleClassRegistered(QString::fromLatin1(WordProgId)); }
