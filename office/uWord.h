#pragma once

#include "office/uAutomation.h"

// One Word application instance, driven by member name through the automation layer, with
// the few operations the documents need. Each operation makes Word's calls in a fixed order.
class TWord {
public:
    // Creates a new "Word.Application" instance; throws when the class cannot be created.
    void Create();
    // Drops the reference; Word and a shown document stay.
    ~TWord() { MyWord = OleObject(); }

    void NewDoc();
    void NewDoc(const QString &TemplatePath);
    void OpenDoc(const QString &FilePath, bool ReadOnly);
    void Show();
    void Hide();
    // Saves the active document under that path (a .docx).
    void SaveAs(const QString &FileName);
    // Hides Word when visible, then quits it. Never throws: false when any call failed.
    bool Close();
    // A ruled table of that size at the end of the active document.
    OleObject AddTable(int RowCount, int ColCount);
    // A paragraph with `str` at the end of the active document.
    void AddParagraph(const QString &str);
    // Replaces every occurrence in the document; true when something was found.
    bool FindAndReplace(const QString &FindText, const QString &ReplaceText);

    // Whether the class "Word.Application" can be created, without creating it.
    static bool CheckInstall();

    OleObject MyWord;
};

// The automation class name of Word.
inline constexpr auto WordProgId = "Word.Application";
