#pragma once

#include <QString>

// Qt's own texts (standard buttons, file dialogs, context menus of edit fields) in the
// interface language: Qt's translations for that language's locale are installed, and any
// installed before are removed. A language without Qt translations (English) leaves Qt's
// English texts.
void ApplyQtTranslation(const QString &language);
